#!/usr/bin/env bash
# The main window destroyed by another client, idle or with the pop-up open: the run ends as on
# a close request, with status 0 and nothing on stderr, and no process is left without a window.
# Usage: window_destroyed.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2

for what in idle popup; do
	launch_program 20 || continue
	geometry
	if [ "$what" = popup ]; then
		click_first_list
		find_popup || fail "pop-up did not open"
	fi
	start=$(now_ms)
	xdotool windowclose "$WIN"
	wait_exit "$PROG_PID" 10
	PROG_PID=""
	echo "destroyed while $what: status $STATUS after $(( $(now_ms) - start )) ms"
	check "$what: the run ends with status 0 (got $STATUS)" [ "$STATUS" = 0 ]
	check "$what: nothing on stderr" [ ! -s "$WORK/stderr" ] || cat "$WORK/stderr"
done
finish
