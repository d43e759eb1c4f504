#!/usr/bin/env bash
# A window or its off-screen picture that the X server refuses (a real X error, made by the
# preloaded fail_x_create shim): the main window at start, the pop-up when the list is opened,
# or the new picture after another client resized the window. The program ends with one clear
# line on stderr and status 1; it never runs on without a window.
# Usage: creation_failure.sh QUIMBREL_BINARY XTOOL_BINARY FAIL_X_CREATE_SHIM
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2
SHIM=$3
# The sanitizer runtime is then not first among the libraries loaded; it works all the same.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
cleanup() {
	stop_private_xserver
	end_run
}
trap cleanup EXIT

for case in "XCreateWindow:1 start" "XCreatePixmap:1 start" "XCreateWindow:2 drop" "XCreatePixmap:2 drop" \
            "XCreatePixmap:2 resize"; do
	read -r request when <<<"$case"
	if [ "$when" = resize ]; then
		# Without a window manager to refuse it, another client's resize is applied as asked.
		start_private_xserver || continue
		export DISPLAY=$PRIVATE_DISPLAY
	fi
	start=$(now_ms)
	FAIL_X_CREATE=$request LD_PRELOAD=$SHIM "$PROG" 2>"$WORK/stderr" &
	PROG_PID=$!
	if [ "$when" != start ]; then
		wait_window 20 || continue
		geometry
		start=$(now_ms)
		case $when in
		drop)   click_first_list ;;
		resize) xdotool windowsize "$WIN" $((W * 2)) $((H * 2)) ;;
		esac
	fi
	wait_exit "$PROG_PID" 10
	PROG_PID=""
	echo "$request at $when: status $STATUS after $(( $(now_ms) - start )) ms: $(cat "$WORK/stderr")"
	check "$request at $when: status 1 (got $STATUS)" [ "$STATUS" = 1 ]
	check "$request at $when: one line on stderr" [ "$(wc -l <"$WORK/stderr")" = 1 ]
	grep -q "cannot create" "$WORK/stderr" || fail "$request at $when: unclear message: $(cat "$WORK/stderr")"
done
finish
