#!/usr/bin/env bash
# Under a window manager that tells the frame before mapping (openbox), the whole framed window
# is centred in the work area, not only its client area. Runs on with_xserver.sh's Xvfb and openbox.
# Usage: frame.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2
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
