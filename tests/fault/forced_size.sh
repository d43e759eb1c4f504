#!/usr/bin/env bash
# Another client resizes the fixed-size window, with no window manager to refuse it (as some
# window managers force full screen or maximise): the whole client area is painted, the face
# colour beyond the layout and the widgets placed by their rules, and back at its own size the
# window looks as before.
# Usage: forced_size.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2
own_xserver 1280x1024x24

launch_program 20 || finish
geometry
own_w=$W own_h=$H
eventually 10 steady_shot "$WORK/own.png" -window "$WIN" || fail "the window never showed a steady painted image"

# size_is W H: the window has that size now.
size_is() { geometry; [ "$W" = "$1" ] && [ "$H" = "$2" ]; }

# beyond_layout_painted W H: right of the layout's own width only the face colour, all the way
# down; below the layout's own height the labels that grow downwards show their text.
beyond_layout_painted() {
	import -window "$WIN" "$WORK/forced.png" 2>/dev/null || return 1
	local right
	right=$(convert "$WORK/forced.png" -crop "$(($1 - own_w))x$2+$own_w+0" +repage -format '%k %[hex:p{0,0}]' info:)
	[ "$right" = "1 F0F0F0" ] && shows_text "$WORK/forced.png" 0 "$own_h" "$own_w" $(($2 - own_h))
}

# Larger than the layout, and the whole screen as a full-screen window manager makes it.
for size in "900 500" "1280 1024"; do
	set -- $size
	xdotool windowmove "$WIN" 0 0 windowsize "$WIN" "$1" "$2"
	if ! eventually 10 size_is "$1" "$2"; then
		fail "the resize to $1x$2 did not take (the window is ${W}x$H)"
		continue
	fi
	if eventually 10 beyond_layout_painted "$1" "$2"; then
		pass "at ${1}x$2 the whole window is painted"
	else
		fail "at ${1}x$2: right of the layout $(colours_of "$WORK/forced.png" "$own_w" 0 $(($1 - own_w)) "$2");" \
		     "below it $(colours_of "$WORK/forced.png" 0 "$own_h" "$own_w" $(($2 - own_h)))"
	fi
done

# Back at its own size: the same image as before.
xdotool windowsize "$WIN" "$own_w" "$own_h"
eventually 10 size_is "$own_w" "$own_h" || fail "the resize back did not take (the window is ${W}x$H)"
back_as_before() { import -window "$WIN" "$WORK/back.png" 2>/dev/null && same_image "$WORK/own.png" "$WORK/back.png"; }
eventually 10 back_as_before ||
	fail "back at ${own_w}x$own_h the window differs from before in $(compare -metric AE "$WORK/own.png" "$WORK/back.png" null: 2>&1) pixels"
check "the program still runs" alive
finish
