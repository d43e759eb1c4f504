# Helpers for driving the real program from outside, on the display in $DISPLAY; the
# end-to-end scripts source this, the fault, load and valgrind runs through tests/fault/lib.sh.
# Usage: source lib.sh; needs PROG (the command to run) and XTOOL (xtool's binary); gives WORK,
# a scratch folder. Every wait here is for a state, bounded, and says what it saw on timeout.
set -u
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
check() { # check "what" command...
	local what=$1; shift
	if "$@"; then pass "$what"; else fail "$what"; fi
}

finish() {
	if [ "$failures" -eq 0 ]; then echo "all checks passed"; exit 0; fi
	echo "$failures check(s) failed"; exit 1
}

# Every run works in a scratch folder of its own; end_run ends the program if it still runs,
# waits for what the script started and removes the folder. Scripts with more to stop put
# that first in their own `cleanup` and call end_run last.
WORK=$(mktemp -d)
end_run() {
	[ -n "${PROG_PID:-}" ] && kill -9 "$PROG_PID" 2>/dev/null
	[ -n "${OWN_XVFB_PID:-}" ] && kill "$OWN_XVFB_PID" 2>/dev/null
	wait 2>/dev/null
	chmod -R u+w "$WORK"
	rm -rf "$WORK"
}
trap end_run EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# eventually SECONDS COMMAND...: polls COMMAND until it succeeds; status 1 when it never did.
eventually() {
	local deadline=$(( $(now_ms) + $1 * 1000 )); shift
	until "$@"; do
		[ "$(now_ms)" -lt "$deadline" ] || return 1
		sleep 0.05
	done
}

alive() { kill -0 "$PROG_PID" 2>/dev/null; }

# launch_program SECONDS [args...]: runs $PROG in the background with its stderr in
# $WORK/stderr and waits up to SECONDS for its window, painted; sets PROG_PID and WIN.
launch_program() {
	local seconds=$1; shift
	"$PROG" "$@" 2>"$WORK/stderr" &
	PROG_PID=$!
	wait_window "$seconds"
}

# wait_window SECONDS: the visible "Quimbrel" window of PROG_PID (--all: xdotool matches either
# condition by default), polled, then its first paint; sets WIN. A program that shows none in
# time is taken for hung and killed; one that exits is reported with its status and stderr.
wait_window() {
	local status
	window_shown() {
		WIN=$(xdotool search --all --onlyvisible --pid "$PROG_PID" --name '^Quimbrel$' 2>/dev/null | head -n1)
		[ -n "$WIN" ] || ! alive
	}
	WIN=""
	eventually "$1" window_shown
	if [ -n "$WIN" ]; then
		rm -f "$WORK/painted.png"
		eventually "$1" steady_shot "$WORK/painted.png" -window "$WIN" && return 0
		fail "the window of '$PROG' shows no steady painted image within $1 s"
	elif alive; then
		fail "the window of '$PROG' did not appear within $1 s"
	else
		wait "$PROG_PID"; status=$?
		fail "'$PROG' exited with status $status before its window appeared; stderr: $(cat "$WORK/stderr")"
		PROG_PID=""
		return 1
	fi
	kill -9 "$PROG_PID" 2>/dev/null
	wait "$PROG_PID" 2>/dev/null
	PROG_PID=""
	return 1
}

# wait_exit PID SECONDS: sets STATUS to the exit status, or to "running" when the process
# is still there after SECONDS (it is then killed).
wait_exit() {
	local pid=$1 deadline=$(( $(now_ms) + $2 * 1000 ))
	while kill -0 "$pid" 2>/dev/null; do
		if [ "$(now_ms)" -ge "$deadline" ]; then
			kill -9 "$pid" 2>/dev/null
			wait "$pid" 2>/dev/null
			STATUS=running
			return 1
		fi
		sleep 0.01
	done
	wait "$pid"
	STATUS=$?
}

# close_and_wait SECONDS: a close request as a window manager sends it, then the exit status
# in STATUS.
close_and_wait() {
	wmctrl -i -c "$WIN"
	wait_exit "$PROG_PID" "$1" || fail "no exit within $1 s of a close request"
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

# A real click; what it does is for the caller to wait for.
click_at() { xdotool mousemove --sync "$1" "$2" click 1; }

# find_popup [TRIES]: the program's open pop-up, polled TRIES times (default POPUP_TRIES, else
# 100) 0.1 s apart; sets PX PY PW PH. xtool knows it by its type: an override-redirect combo
# window (the window manager has override-redirect windows of its own).
find_popup() {
	local area
	for _ in $(seq "${1:-${POPUP_TRIES:-100}}"); do
		if area=$("$XTOOL" popup); then
			read -r PX PY PW PH <<<"$area"
			return 0
		fi
		sleep 0.1
	done
	return 1
}

# no_popup: the pop-up closes (or is closed): none open within as many tries as find_popup.
no_popup() {
	for _ in $(seq "${POPUP_TRIES:-100}"); do
		find_popup 1 || return 0
		sleep 0.1
	done
	return 1
}

# pick LIST_TOP_DESIGN_Y ENTRY: opens the list whose top is at that design y and clicks the
# entry; done once the pop-up has closed.
pick() {
	click_at $((X + $(design_x 200))) $((Y + $(design_y $(( $1 + 9 )))))
	find_popup || { fail "pop-up did not open"; return 1; }
	local row=$(( (PH - 2) / 16 ))
	click_at $((PX + PW / 2)) $((PY + 1 + $2 * row + row / 2))
	no_popup || { fail "pop-up did not close on a click on entry $2"; return 1; }
}

# colours_in FILE X Y W H: how many distinct colours a region of a screenshot has.
colours_in() { convert "$1" -crop "$4x$5+$2+$3" +repage -format %k info:; }

# same_image A B: the two images have the same pixels.
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
images_differ() { ! same_image "$1" "$2"; }

# shows_text FILE X Y W H: that part of a screenshot has more than its background colour.
shows_text() { [ "$(colours_in "$@")" -gt 1 ]; }

# steady_shot FILE IMPORT_ARGS...: one attempt at a settled screenshot: true when the image
# has more than its background colour and is the one FILE already holds (taken on the
# previous attempt), so no paint was under way; else FILE keeps the new image.
steady_shot() {
	local file=$1 next=$1.next.png; shift
	import "$@" "$next" 2>/dev/null || return 1
	if [ -f "$file" ] && same_image "$file" "$next" && shows_text "$next" 0 0 100000 100000; then
		rm -f "$next"
		return 0
	fi
	mv "$next" "$file"
	return 1
}

# screenshot FILE: the window once its painting has settled (10 s at most).
screenshot() {
	rm -f "$1"
	eventually 30 steady_shot "$1" -window "$WIN" || fail "the window's image did not settle within 30 s"
}
