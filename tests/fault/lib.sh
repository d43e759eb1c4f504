# Helpers for the fault, load and valgrind runs of the real program, on top of the
# end-to-end helpers (check, fail, geometry, pick, screenshot, colours_in, finish).
# Usage: source lib.sh; needs PROG (the command to run) and XTOOL (xtool's binary); gives WORK
# (a scratch folder).
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xserver.sh"

# Every run works in a scratch folder of its own; end_run ends the program if it still runs,
# waits for what the script started and removes the folder. Scripts with more to stop put
# that first in their own `cleanup` and call end_run last.
WORK=$(mktemp -d)
end_run() {
	[ -n "${PROG_PID:-}" ] && kill -9 "$PROG_PID" 2>/dev/null
	wait 2>/dev/null
	rm -rf "$WORK"
}
trap end_run EXIT

# find_popup [TRIES]: the program's open pop-up, polled TRIES times (default POPUP_TRIES, else
# 20) 0.1 s apart; sets PX PY PW PH. (The end-to-end helper of the same name can take a window
# of the window manager's for it: this one asks xtool, which knows the pop-up by its type.)
find_popup() {
	local area
	for _ in $(seq "${1:-${POPUP_TRIES:-20}}"); do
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
	for _ in $(seq "${POPUP_TRIES:-20}"); do
		find_popup 1 || return 0
		sleep 0.1
	done
	return 1
}

alive() { kill -0 "$PROG_PID" 2>/dev/null; }

# same_image A B: the two images have the same pixels.
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
images_differ() { ! same_image "$1" "$2"; }

# shows_text FILE X Y W H: that part of a screenshot has more than its background colour.
shows_text() { [ "$(colours_in "$@")" -gt 1 ]; }

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# launch_program SECONDS [args...]: runs $PROG in the background with its stderr in
# $WORK/stderr and waits up to SECONDS for its window; sets PROG_PID and WIN.
launch_program() {
	local seconds=$1; shift
	"$PROG" "$@" 2>"$WORK/stderr" &
	PROG_PID=$!
	wait_window "$seconds"
}

# wait_window SECONDS: the visible "Quimbrel" window of PROG_PID (--all: xdotool matches either
# condition by default), polled; sets WIN. A program that shows none in time is taken for hung
# and killed; one that exits is reported with its status and stderr.
wait_window() {
	local deadline=$(( $(now_ms) + $1 * 1000 ))
	WIN=""
	while [ "$(now_ms)" -lt "$deadline" ] && kill -0 "$PROG_PID" 2>/dev/null; do
		WIN=$(xdotool search --all --onlyvisible --pid "$PROG_PID" --name '^Quimbrel$' 2>/dev/null | head -n1)
		[ -n "$WIN" ] && { sleep 0.3; return 0; }   # then painted
		sleep 0.1
	done
	no_window "'$PROG'" "$1"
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

# close_and_wait SECONDS: a close request, then the exit status in STATUS.
close_and_wait() {
	wmctrl -i -c "$WIN"
	wait_exit "$PROG_PID" "$1" || fail "no exit within $1 s of a close request"
}

# start_private_xserver: a separate Xvfb without a window manager; sets PRIVATE_DISPLAY and
# PRIVATE_XVFB_PID. The caller stops it with stop_private_xserver.
start_private_xserver() {
	start_xvfb 1024x768x24 || { fail "a private Xvfb did not start"; return 1; }
	PRIVATE_XVFB_PID=$XVFB_STARTED_PID
	PRIVATE_DISPLAY=$XVFB_DISPLAY
	disown "$PRIVATE_XVFB_PID"   # killing it is the test; the shell need not report that
}

# stop_private_xserver [SIGNAL]: kills the private Xvfb and waits until it is gone.
stop_private_xserver() {
	[ -n "${PRIVATE_XVFB_PID:-}" ] || return 0
	kill -"${1:-TERM}" "$PRIVATE_XVFB_PID" 2>/dev/null
	while kill -0 "$PRIVATE_XVFB_PID" 2>/dev/null; do sleep 0.01; done
	PRIVATE_XVFB_PID=""
}
