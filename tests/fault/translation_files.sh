#!/usr/bin/env bash
# Start-up beside a hundred large, malformed and binary "*.tr" files: each is skipped with a
# line on stderr, a good file among them still translates, the window shows at its usual size
# and a close request ends the program with status 0. Things named "*.tr" that are not files
# to read (a FIFO, a directory, links to nowhere) never hold up the start.
# Usage: translation_files.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
XTOOL=$2
mkdir "$WORK/app"
cp "$1" "$WORK/app/quimbrel"
PROG=$WORK/app/quimbrel

# The window's size and its label "If you are the " as they are with no translation files.
label_area() { echo "$(design_x 4) $(design_y 16) $(design_x 108) $(design_y 19)"; }
LC_ALL= LC_MESSAGES= LANG=zz launch_program 60 || finish
geometry
plain_size="${W}x${H}"
screenshot "$WORK/plain.png"
close_and_wait 30

# Just past the 1 MiB limit: random bytes and well-formed lines (too large to be read); and
# text that is well-formed up to a bad last line just under the limit.
lines() { # lines COUNT: that many well-formed translation lines of 46 bytes each
	awk -v n="$1" 'BEGIN { for(i = 0; i < n; i++) printf "\"text number %07d\" = \"Text Nummer %07d\"\n", i, i }'
}
for i in $(seq -w 39); do head -c 1048577 /dev/urandom >"$WORK/app/random-$i.tr"; done
{ echo 'language "zz"'; lines $(( 1048576 / 46 + 1 )); } >"$WORK/large.txt"
for i in $(seq -w 20); do cp "$WORK/large.txt" "$WORK/app/large-$i.tr"; done
{ echo 'language "zz"'; lines 21000; echo '"unterminated = "x"'; } >"$WORK/late.txt"
for i in 1 2; do cp "$WORK/late.txt" "$WORK/app/late-error-$i.tr"; done
# Small and odd: NUL bytes, bad UTF-8, bad escapes, no language line, a byte order mark alone.
for i in $(seq -w 28); do { echo 'language "zz"'; head -c 3000 /dev/urandom; } >"$WORK/app/binary-$i.tr"; done
printf 'language "zz"\n"a\0b" = "c"\n' >"$WORK/app/odd-nul.tr"
printf 'language "zz"\n"\xff\xfe" = "c"\n' >"$WORK/app/odd-utf8.tr"
printf 'language "zz"\n"a" = "\\x4g"\n' >"$WORK/app/odd-escape.tr"
printf '"a" = "b"\n' >"$WORK/app/odd-no-language.tr"
printf '\xEF\xBB\xBF' >"$WORK/app/odd-bom.tr"
: >"$WORK/app/odd-empty.tr"
printf 'language "zz"\n"a" = "b"\n"a" = "c"\n' >"$WORK/app/odd-duplicate.tr"
head -c 1048577 /dev/zero | tr '\0' '#' >"$WORK/app/odd-just-over.tr"
ln -s "$WORK/nowhere.tr" "$WORK/app/odd-dangling.tr"
ln -s odd-loop.tr "$WORK/app/odd-loop.tr"
bad=$(find "$WORK/app" -name '*.tr' | wc -l)
mkdir "$WORK/app/folder.tr"
# The one good file, last in name order.
printf 'language "zz"\n"If you are the " = "WWWWWWWWWWWW "\n' >"$WORK/app/zz.tr"
echo "$bad bad translation files and a good one, $(du -sm "$WORK/app" | cut -f1) MiB"

LC_ALL= LC_MESSAGES= LANG=zz launch_program 60 && {
	geometry
	check "same size beside the bad files" [ "${W}x${H}" = "$plain_size" ]
	screenshot "$WORK/translated.png"
	label_crop() { convert "$1" -crop "$(label_area | awk '{print $3 "x" $4 "+" $1 "+" $2}')" +repage "$2"; }
	label_crop "$WORK/plain.png" "$WORK/plain-label.png"
	label_crop "$WORK/translated.png" "$WORK/translated-label.png"
	check "the good file still translates" images_differ "$WORK/plain-label.png" "$WORK/translated-label.png"
	close_and_wait 30
	check "exit status 0 beside the bad files" [ "$STATUS" = 0 ]
	skipped=$(grep -c 'skipping translation file' "$WORK/stderr")
	check "each bad file reported once ($skipped of $bad)" [ "$skipped" = "$bad" ]
	good_kept() { ! grep -q 'zz\.tr' "$WORK/stderr"; }
	check "the good file is not reported" good_kept
	check "one line per report" [ "$(wc -l <"$WORK/stderr")" = "$bad" ]
}

# A FIFO named like a translation file has no writer: opening it to read would wait for ever.
rm -f "$WORK/app/"*.tr 2>/dev/null
mkfifo "$WORK/app/pipe.tr"
launch_program 60 && {
	close_and_wait 30
	check "exit status 0 beside a FIFO" [ "$STATUS" = 0 ]
}
mv "$WORK/app/pipe.tr" "$WORK/app/de-DE.tr"
timeout 10 "$PROG" --export-tr de-DE 2>"$WORK/stderr"; status=$?
check "export over a FIFO ends (status $status)" [ "$status" != 124 ]
check "export over a FIFO fails" [ "$status" != 0 ]
finish
