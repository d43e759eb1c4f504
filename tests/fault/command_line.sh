#!/usr/bin/env bash
# Unusual command lines change nothing: a very long argument, bytes that are not UTF-8 (read
# in a UTF-8 and in the C locale), thousands of arguments, empty and control-character ones.
# Each time the window shows as usual (size, title, contents), nothing is said on stderr, and a close
# request ends the program with status 0.
# Usage: command_line.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2

launch_program 60 || finish
geometry
plain_size="${W}x${H}"
screenshot "$WORK/plain.png"
close_and_wait 30

long=$(head -c 100000 /dev/zero | tr '\0' 'x')
many=()
for i in $(seq 5000); do many+=("argument-$i"); done
not_utf8=($'\xff\xfe' $'\xc3' $'\xc0\xaf' $'\xed\xa0\x80' $'caf\xe9' $'\xf4\x90\x80\x80')
odd=("" "" $'line\nbreak' $'\t' $'\x01\x7f' "--" "-" "--export-tr=de" "%s%n%s" "\"'\\")

# run_with WHAT args...: one run with that command line (and the caller's locale).
run_with() {
	local what=$1; shift
	launch_program 60 "$@" || return
	geometry
	check "$what: same window size" [ "${W}x${H}" = "$plain_size" ]
	screenshot "$WORK/shown.png"
	check "$what: same window contents" same_image "$WORK/plain.png" "$WORK/shown.png"
	check "$what: same title" [ "$(xdotool getwindowname "$WIN")" = Quimbrel ]
	close_and_wait 30
	check "$what: exit status 0" [ "$STATUS" = 0 ]
	check "$what: nothing on stderr" [ ! -s "$WORK/stderr" ]
}

run_with "a 100 KB argument" "$long"
LC_ALL=C.UTF-8 run_with "non-UTF-8 bytes in UTF-8" "${not_utf8[@]}"
LC_ALL=C run_with "non-UTF-8 bytes in C" "${not_utf8[@]}"
run_with "5000 arguments" "${many[@]}"
run_with "empty and control-character arguments" "${odd[@]}"
run_with "all of them at once" "$long" "${many[@]}" "${not_utf8[@]}" "${odd[@]}"
finish
