#!/usr/bin/env bash
# Under a window manager that tells the frame before mapping (openbox), the whole framed window
# is centred in the work area, not only its client area.
# Usage: frame.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2
OPENBOX_PID=""
cleanup() {
	[ -n "$OPENBOX_PID" ] && kill "$OPENBOX_PID" 2>/dev/null
	[ -n "${XVFB_STARTED_PID:-}" ] && kill "$XVFB_STARTED_PID" 2>/dev/null
	end_run
}
trap cleanup EXIT
start_xvfb 1280x1024x24 || { fail "Xvfb did not start"; finish; }
export DISPLAY=$XVFB_DISPLAY
openbox >/dev/null 2>&1 &
OPENBOX_PID=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
eventually 20 wm_ready || { fail "openbox did not start"; finish; }

launch_program 20 || finish
# frame_centred: the frame's extents (left, right, top, bottom) laid around the client area
# give a rectangle whose centre is the work area's, within a pixel.
frame_centred() {
	geometry
	read -r fl fr ft fb _ < <(xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -o '[0-9].*' | tr -d ,)
	read -r wx wy ww wh _ < <(xprop -root _NET_WORKAREA | grep -o '[0-9].*' | tr -d ,)
	[ -n "$fb" ] && [ -n "$wh" ] || return 1
	dx=$(( (X - fl) + (X + W + fr) - (2 * wx + ww) )) dy=$(( (Y - ft) + (Y + H + fb) - (2 * wy + wh) ))
	[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
if eventually 10 frame_centred; then
	pass "the framed window is centred (title bar $ft px)"
else
	fail "the client area at $X,$Y ${W}x$H with the frame ${fl:-?} ${fr:-?} ${ft:-?} ${fb:-?} (left right top bottom)" \
	     "is not centred in the work area ${wx:-?},${wy:-?} ${ww:-?}x${wh:-?}"
fi
check "a frame with a title bar" [ "${ft:-0}" -gt "${fb:-0}" ]
finish
