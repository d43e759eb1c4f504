#!/usr/bin/env bash
# Start-up of the real program: no display, "--export-tr", translation files beside the program.
# Usage: startup.sh QUIMBREL_BINARY XTOOL_BINARY SCREENSHOT_FOLDER
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
XTOOL=$2
SHOTS=$3
mkdir "$WORK/app"
cp "$1" "$WORK/app/quimbrel"
PROG=$WORK/app/quimbrel

# No display: one clear line and a non-zero status.
env -u DISPLAY "$PROG" 2>"$WORK/err"; status=$?
check "no display exits non-zero" test "$status" -ne 0 -a "$status" -lt 128
check "no display says so in one line" [ "$(wc -l <"$WORK/err")" = 1 ]
grep -q "display" "$WORK/err" || fail "no display message: $(cat "$WORK/err")"
DISPLAY=:9999 "$PROG" 2>"$WORK/err"; status=$?
check "unreachable display exits non-zero" test "$status" -ne 0 -a "$status" -lt 128

# --export-tr writes the translation file beside the program, before any window.
timeout 10 "$PROG" --export-tr de-DE; status=$?
check "export exits 0" [ "$status" = 0 ]
check "export wrote de-DE.tr" [ -f "$WORK/app/de-DE.tr" ]
for text in "If you are the " " of your ancestor" "and your relative is a " " of the same ancestor"; do
	grep -qF "\"$text\"" "$WORK/app/de-DE.tr" || fail "export lacks \"$text\""
done

# An existing translation survives a second export.
sed -i 's/^"If you are the " = ""/"If you are the " = "Wenn du das "/' "$WORK/app/de-DE.tr"
timeout 10 "$PROG" --export-tr de-DE
check "export keeps translations" grep -qF '"If you are the " = "Wenn du das "' "$WORK/app/de-DE.tr"

# A language code is never a path.
timeout 10 "$PROG" --export-tr ../../evil 2>"$WORK/err"; status=$?
check "bad language code fails" [ "$status" -ne 0 ]
check "bad language code writes nothing" test ! -e "$WORK/evil.tr" -a ! -e "$WORK/../evil.tr"
check "bad language code is reported" [ -s "$WORK/err" ]

# A failed export says so and exits non-zero.
mkdir "$WORK/app/fr-FR.tr"
timeout 10 "$PROG" --export-tr fr-FR 2>"$WORK/err"; status=$?
check "failed export exits non-zero" [ "$status" -ne 0 ]
check "failed export is reported" [ -s "$WORK/err" ]
rmdir "$WORK/app/fr-FR.tr"

# Malformed, empty and binary translation files are skipped; the window still opens.
: >"$WORK/app/empty.tr"
head -c 4096 /dev/urandom >"$WORK/app/binary.tr"
printf 'language "xx"\n"unterminated = "x"\n' >"$WORK/app/broken.tr"
launch_program 60 && {
	geometry
	check "window opens beside bad translation files" [ -n "$WIN" ]
	screenshot "$WORK/plain.png"
	close_and_wait 30
	check "exit status 0 beside bad translation files" [ "$STATUS" = 0 ]
	check "each bad file reported" [ "$(grep -c 'skipping' "$WORK/stderr")" -ge 3 ]
}

# A translation for the environment's language changes what the window shows.
printf 'language "xx"\n"If you are the " = "WWWWWWWWWWWW "\n' >"$WORK/app/xx.tr"
LC_ALL= LC_MESSAGES= LANG=xx launch_program 60 && {
	screenshot "$SHOTS/quimbrel-translated.png"
	label_w=$(design_x 112)
	convert "$WORK/plain.png" -crop "${label_w}x$(design_y 19)+0+$(design_y 16)" +repage "$WORK/a.png"
	convert "$SHOTS/quimbrel-translated.png" -crop "${label_w}x$(design_y 19)+0+$(design_y 16)" +repage "$WORK/b.png"
	check "translated label differs" [ "$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1)" != 0 ]
	close_and_wait 30
	check "exit status 0 translated" [ "$STATUS" = 0 ]
}
finish
