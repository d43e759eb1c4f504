#!/usr/bin/env bash
# One full run of the real program under valgrind memcheck: open, cancel a pop-up, pick in
# both lists, close with a close request. Valgrind must report no invalid access and no
# definite leak (only third-party one-time allocations may be suppressed: thirdparty.supp),
# and the program must end with status 0.
# Usage: run.sh QUIMBREL_BINARY XTOOL_BINARY OUTPUT_FOLDER
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../fault/lib.sh"
QUIMBREL=$1
XTOOL=$2
LOG=$3/valgrind.log
mkdir -p "$3"

# Exec'd, so that the pid the window carries is the one started here.
memcheck() {
	exec valgrind --leak-check=full --errors-for-leak-kinds=definite --show-leak-kinds=definite \
		--error-exitcode=99 --num-callers=40 --suppressions="$here/thirdparty.supp" \
		--log-file="$LOG" "$QUIMBREL" "$@"
}
PROG=memcheck
POPUP_TRIES=300   # everything is many times slower under valgrind

launch_program 120 || { cat "$LOG"; finish; }
geometry
click_at $((X + $(design_x 200))) $((Y + $(design_y 25)))
check "a pop-up opens" find_popup
xdotool key Escape
check "Escape closes it" no_popup
pick 16 0      # "Child"
pick 48 5      # "4th Great Grand Child"
# Both result lines show once both picks have reached the program.
results_shown() {
	import -window "$WIN" "$WORK/result.png" &&
	shows_text "$WORK/result.png" "$(design_x 12)" "$(design_y 80)" "$(design_x 408)" "$(design_y 19)" &&
	shows_text "$WORK/result.png" "$(design_x 12)" "$(design_y 112)" "$(design_x 408)" "$(design_y 19)"
}
check "both picks reached the program: both result lines show" eventually 120 results_shown
close_and_wait 120
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable|suppressed:' "$LOG"
check "exit status 0 under valgrind (99: valgrind found errors)" [ "$STATUS" = 0 ]
check "no memory error" grep -q 'ERROR SUMMARY: 0 errors' "$LOG"
no_definite_leak() { grep -q 'definitely lost: 0 bytes' "$LOG" || grep -q 'All heap blocks were freed' "$LOG"; }
check "no definite leak" no_definite_leak
[ "$failures" -eq 0 ] || cat "$LOG"
finish
