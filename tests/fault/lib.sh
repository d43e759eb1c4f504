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
