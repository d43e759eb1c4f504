# Helpers for driving the real program from outside, on the display in $DISPLAY.
# Usage: source lib.sh; needs QUIMBREL (the binary) and SHOTS (a folder for screenshots).
set -u
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
check() { # check "what" command...
	local what=$1; shift
	if "$@"; then pass "$what"; else fail "$what"; fi
}

# start_program [args...]: runs the program in the background; sets PROG_PID and WIN.
start_program() {
	"$PROG" "$@" 2>"$WORK/stderr" &
	PROG_PID=$!
	WIN=""
	for _ in $(seq 200); do
		WIN=$(xdotool search --all --onlyvisible --pid "$PROG_PID" --name '^Quimbrel$' 2>/dev/null | head -n1)
		[ -n "$WIN" ] && break
		kill -0 "$PROG_PID" 2>/dev/null || break
		sleep 0.1
	done
	[ -n "$WIN" ] || { no_window "'$PROG $*'" 20; return 1; }
	sleep 0.3   # painted
}

# no_window WHAT SECONDS: reports why the window of PROG_PID did not come: the program exited
# (with its status and stderr) or it still runs without one after SECONDS (it is then killed).
no_window() {
	local status
	if kill -0 "$PROG_PID" 2>/dev/null; then
		kill -9 "$PROG_PID" 2>/dev/null
		wait "$PROG_PID" 2>/dev/null
		fail "window of $1 did not appear within $2 s"
	else
		wait "$PROG_PID"; status=$?
		fail "$1 exited with status $status before its window appeared; stderr: $(cat "$WORK/stderr")"
	fi
	PROG_PID=""
}

# geometry: sets X Y W H of the window's client area on the screen.
geometry() {
	local info
	info=$(xwininfo -id "$WIN")
	X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
	Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
	W=$(awk '/Width:/ {print $2}' <<<"$info")
	H=$(awk '/Height:/ {print $2}' <<<"$info")
}

# design_x N / design_y N: a layout number in pixels of this window (436 x 140 design size).
design_x() { echo $(( $1 * W / 436 )); }
design_y() { echo $(( $1 * H / 140 )); }

click_at() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.2; }

# The open pop-up: a mapped override-redirect combo window on the root; sets PX PY PW PH.
find_popup() {
	local id info
	PX=""
	for _ in $(seq 20); do
		for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
			info=$(xwininfo -id "$id" 2>/dev/null) || continue
			grep -q 'Override Redirect State: yes' <<<"$info" || continue
			grep -q 'Map State: IsViewable' <<<"$info" || continue
			xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_COMBO || continue
			PX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
			PY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
			PW=$(awk '/Width:/ {print $2}' <<<"$info")
			PH=$(awk '/Height:/ {print $2}' <<<"$info")
			return 0
		done
		sleep 0.1
	done
	return 1
}

# pick LIST_TOP_DESIGN_Y ENTRY: opens the list whose top is at that design y and clicks the entry.
pick() {
	click_at $((X + $(design_x 200))) $((Y + $(design_y $(( $1 + 9 )))))
	find_popup || { fail "pop-up did not open"; return 1; }
	local row=$(( (PH - 2) / 16 ))
	click_at $((PX + PW / 2)) $((PY + 1 + $2 * row + row / 2))
}

# colours_in FILE X Y W H: how many distinct colours a region of a screenshot has.
colours_in() { convert "$1" -crop "$4x$5+$2+$3" +repage -format %k info:; }

screenshot() { import -window "$WIN" "$1"; }

# close_program: a close request as a window manager sends it, then the exit status in STATUS.
close_program() {
	wmctrl -i -c "$WIN"
	STATUS=""
	for _ in $(seq 50); do
		if ! kill -0 "$PROG_PID" 2>/dev/null; then
			wait "$PROG_PID"; STATUS=$?
			return 0
		fi
		sleep 0.1
	done
	fail "no exit after a close request"
	kill -9 "$PROG_PID" 2>/dev/null
	wait "$PROG_PID" 2>/dev/null
	STATUS=killed
}

finish() {
	if [ "$failures" -eq 0 ]; then echo "all checks passed"; exit 0; fi
	echo "$failures check(s) failed"; exit 1
}
