#!/usr/bin/env bash
# The real program: opens, picks in both lists, shows the result lines, closes with status 0.
# Usage: window.sh QUIMBREL_BINARY XTOOL_BINARY SCREENSHOT_FOLDER
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2
SHOTS=$3

# Closed at once, with no choice made.
launch_program 60 && {
	geometry
	plain_size="${W}x${H}"
	screenshot "$SHOTS/quimbrel-window.png"
	close_and_wait 30
	check "exit status 0 when closed at once" [ "$STATUS" = 0 ]
	check "nothing on stderr" [ ! -s "$WORK/stderr" ]
}

# Arguments that are not the framework's own change nothing.
launch_program 60 --unknown-switch "some text" -x && {
	geometry
	check "same window with arguments" [ "${W}x${H}" = "$plain_size" ]
	close_and_wait 30
	check "exit status 0 with arguments" [ "$STATUS" = 0 ]
}

# Picks in both lists fill the two result lines.
launch_program 60 && {
	geometry
	upper_y=$(design_y 80); lower_y=$(design_y 112); line_h=$(design_y 19); line_x=$(design_x 12); line_w=$(design_x 408)
	screenshot "$WORK/before.png"
	check "result lines empty at start" [ "$(colours_in "$WORK/before.png" "$line_x" "$upper_y" "$line_w" $((2 * line_h + lower_y - upper_y)))" = 1 ]
	pick 16 0      # "Child"
	screenshot "$WORK/one.png"
	check "one choice shows nothing" [ "$(colours_in "$WORK/one.png" "$line_x" "$upper_y" "$line_w" "$line_h")" = 1 ]
	pick 48 2      # "Great Grand Child"
	screenshot "$SHOTS/quimbrel-result.png"
	check "upper result line shows" [ "$(colours_in "$SHOTS/quimbrel-result.png" "$line_x" "$upper_y" "$line_w" "$line_h")" -gt 1 ]
	check "lower result line shows" [ "$(colours_in "$SHOTS/quimbrel-result.png" "$line_x" "$lower_y" "$line_w" "$line_h")" -gt 1 ]

	# The pop-up open over the window, for a person to look at.
	click_at $((X + $(design_x 200))) $((Y + $(design_y 25)))
	if find_popup; then
		xdotool mousemove --sync $((PX + PW / 2)) $((PY + PH / 3))
		rm -f "$SHOTS/quimbrel-popup.png"
		eventually 30 steady_shot "$SHOTS/quimbrel-popup.png" -window root \
			-crop "$((W + 40))x$((H + PH + 40))+$((X - 20))+$((Y - 30))"
	else
		fail "pop-up did not open"
	fi
	xdotool key Escape
	check "Escape closes the pop-up" no_popup

	# The wheel over the closed second list moves its choice.
	xdotool mousemove --sync $((X + $(design_x 200))) $((Y + $(design_y 57))) click 5
	wheel_changed() { import -window "$WIN" "$WORK/wheel.png" && images_differ "$WORK/wheel.png" "$SHOTS/quimbrel-result.png"; }
	check "wheel changes the result" eventually 30 wheel_changed
	close_and_wait 30
	check "exit status 0 after choices" [ "$STATUS" = 0 ]
}
finish
