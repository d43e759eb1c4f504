#!/usr/bin/env bash
# "--export-tr de" in hostile program folders: a planted de.tr.tmp (links to outside files, to
# /dev/null and to nowhere, or a file) is left alone and nothing outside the folder is written;
# eight exports at once, round after round, all succeed while a reader only ever sees the whole
# file; a folder named with a byte that is not UTF-8, under LC_ALL=C, is found and written.
# Each export keeps the translation already in de.tr and leaves no file of its own behind.
# Usage: export.sh QUIMBREL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
BINARY=$1

TRANSLATED='"If you are the " = "Wenn Sie der "'

# new_app NAME: a program folder $APP holding the program and a de.tr with one translation.
new_app() {
	APP=$WORK/$1
	mkdir "$APP"
	cp "$BINARY" "$APP/quimbrel"
	printf 'language "de"\n%s\n' "$TRANSLATED" >"$APP/de.tr"
}
export_de() { "$APP/quimbrel" --export-tr de 2>>"$WORK/stderr"; }
kept() { [ -f "$APP/de.tr" ] && [ ! -L "$APP/de.tr" ] && grep -qxF "$TRANSLATED" "$APP/de.tr"; }
# only NAME...: the folder holds exactly these names.
only() { [ "$(cd "$APP" && ls -A | sort)" = "$(printf '%s\n' "$@" | sort)" ]; }

# 1. A planted temporary file: what is planted stays as it was.
echo "outside" >"$WORK/outside"
for planted in "link:$WORK/outside" "link:/dev/null" "link:$WORK/nowhere" "file:planted"; do
	kind=${planted%%:*} target=${planted#*:}
	new_app "planted-$kind-$(basename "$target")"
	if [ "$kind" = link ]; then ln -s "$target" "$APP/de.tr.tmp"; else echo "$target" >"$APP/de.tr.tmp"; fi
	: >"$WORK/stderr"
	export_de; status=$?
	what="beside a de.tr.tmp $kind ($target)"
	check "export $what: status 0 ($status; $(head -c 300 "$WORK/stderr"))" [ "$status" = 0 ]
	check "export $what: de.tr a file with its translation" kept
	if [ "$kind" = link ]; then
		check "export $what: the link unchanged" [ "$(readlink "$APP/de.tr.tmp")" = "$target" ]
	else
		check "export $what: the file unchanged" [ "$(cat "$APP/de.tr.tmp")" = "$target" ]
	fi
	check "export $what: nothing else left ($(ls -A "$APP" | tr '\n' ' '))" only quimbrel de.tr de.tr.tmp
done
check "the file outside the folder is unchanged" [ "$(cat "$WORK/outside")" = "outside" ]
check "no file made where the dangling link points" test ! -e "$WORK/nowhere"

# 2. Exports at once: every one succeeds, and a reader sees the whole file each time.
new_app parallel
export_de
cp "$APP/de.tr" "$WORK/expected"
rm -f "$WORK/reads" "$WORK/torn" "$WORK/stop-reading"
(
	while [ ! -e "$WORK/stop-reading" ]; do
		cmp -s "$APP/de.tr" "$WORK/expected" || echo torn >>"$WORK/torn"
		echo >>"$WORK/reads"
	done
) &
reader=$!
rounds=12 writers=8 failed=0
: >"$WORK/stderr"
for _ in $(seq $rounds); do
	pids=()
	for _ in $(seq $writers); do export_de & pids+=($!); done
	for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
done
touch "$WORK/stop-reading"
wait "$reader"
reads=$(wc -l <"$WORK/reads") torn=$(cat "$WORK/torn" 2>/dev/null | wc -l)
check "$((rounds * writers)) exports in rounds of $writers: none failed ($failed; $(sort -u "$WORK/stderr" | head -c 300))" [ "$failed" = 0 ]
whole_every_time() { [ "$torn" = 0 ] && [ "$reads" -gt 0 ]; }
check "a reader saw the whole file every time ($torn torn of $reads reads)" whole_every_time
check "the translation survives the parallel exports" kept
check "the parallel exports leave nothing behind ($(ls -A "$APP" | tr '\n' ' '))" only quimbrel de.tr

# 3. A folder name that is not UTF-8, in the C locale: files found, export written.
new_app $'caf\xe9'
echo "not a translation file" >"$APP/bad.tr"
: >"$WORK/stderr"
LC_ALL=C LANG=C export_de; status=$?
check "export in a folder named with byte 0xE9 under LC_ALL=C: status 0 ($status; $(head -c 300 "$WORK/stderr"))" [ "$status" = 0 ]
check "... the folder's files are found (bad.tr reported)" grep -q 'skipping translation file bad\.tr' "$WORK/stderr"
check "... de.tr keeps its translation" kept
check "... nothing else left ($(ls -A "$APP" | tr '\n' ' '))" only quimbrel de.tr bad.tr
finish
