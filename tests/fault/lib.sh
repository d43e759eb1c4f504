# Helpers for the fault, load and valgrind runs of the real program: those of the end-to-end
# runs (launch, wait, pop-ups, screenshots, checks: tests/e2e/lib.sh), and private X servers.
# Usage: source lib.sh; needs PROG (the command to run) and XTOOL (xtool's binary); gives WORK
# (a scratch folder).
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xserver.sh"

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

# own_xserver SCREEN: an Xvfb of this run's own, without a window manager, as DISPLAY;
# end_run stops it.
own_xserver() {
	start_xvfb "$1" || { fail "Xvfb did not start"; finish; }
	OWN_XVFB_PID=$XVFB_STARTED_PID
	export DISPLAY=$XVFB_DISPLAY
}

# colours_of FILE X Y W H: the colours of a region with their pixel counts, for messages.
colours_of() { convert "$1" -crop "$4x$5+$2+$3" +repage -format %c histogram:info: | sort -rn | head -n 4 | tr -s ' \n' ' '; }

# click_first_list: a left click on the first list of the window at X Y W H (from geometry). The
# pointer leaves first, since xdotool's --sync waits for a motion that never comes when the
# pointer is already there.
click_first_list() {
	xdotool mousemove 0 0 mousemove --sync $((X + $(design_x 200))) $((Y + $(design_y 25))) click 1
}
