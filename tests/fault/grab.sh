#!/usr/bin/env bash
# The pop-up cannot have its input grab because another client holds it: the program keeps
# working without the grab, and once the other client lets go, picking works and a close
# request ends it with status 0.
# Usage: grab.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2
GRAB_PID=""
cleanup() {
	[ -n "$GRAB_PID" ] && kill "$GRAB_PID" 2>/dev/null
	end_run
}
trap cleanup EXIT

# start_grabber keyboard|both: another client takes the input and keeps it.
start_grabber() {
	"$XTOOL" grab "$1" >"$WORK/grabber" &
	GRAB_PID=$!
	for _ in $(seq 100); do
		grep -q grabbed "$WORK/grabber" && return 0
		kill -0 "$GRAB_PID" 2>/dev/null || break
		sleep 0.05
	done
	fail "the grabber did not get the $1"
	return 1
}

# stop_grabber: the grabber ends, and the server has let go of its grab.
stop_grabber() {
	kill "$GRAB_PID"
	wait "$GRAB_PID" 2>/dev/null
	GRAB_PID=""
	eventually 30 "$XTOOL" free || fail "the input is still held after the grabber ended"
}

# The pop-up does not open: none within 2 s.
popup_stays_closed() { ! find_popup 20; }

# popup_opens WHAT: checks that the pop-up is open, and says so to the caller.
popup_opens() {
	if find_popup; then pass "$1"; else fail "$1"; return 1; fi
}

# The centre of entry $1 of the open pop-up, as "x y".
entry() { local row=$(( (PH - 2) / 16 )); echo $((PX + PW / 2)) $((PY + 1 + $1 * row + row / 2)); }

# A click the program gets by XSendEvent, as the grab keeps real ones away.
sent_click() { "$XTOOL" send-click "$1" "$2"; }

launch_program 60 || finish
geometry
field_x=$((X + $(design_x 200)))
first_y=$((Y + $(design_y 25)))
second_y=$((Y + $(design_y 57)))
label=( $((X + $(design_x 40))) $((Y + $(design_y 25))) )   # "If you are the ": no input widget there
fields=( "$(design_x 113)" "$(design_y 17)" "$(design_x 180)" "$(design_y 17)" )
lines=( "$(design_x 12)" "$(design_y 80)" "$(design_x 408)" "$(design_y 51)" )

# The keyboard held elsewhere: the pop-up opens without a grab and the mouse still works in it.
if start_grabber keyboard; then
	click_at "$field_x" "$first_y"
	if popup_opens "keyboard held: the pop-up opens all the same"; then
		click_at $(entry 3)
		check "keyboard held: a click on an entry closes the pop-up" no_popup
		screenshot "$WORK/keyboard.png"
		check "keyboard held: the entry is chosen" shows_text "$WORK/keyboard.png" "${fields[@]}"
	fi
	click_at "$field_x" "$second_y"
	if popup_opens "keyboard held: the second pop-up opens"; then
		click_at "${label[@]}"
		check "keyboard held: a click on the window cancels it" no_popup
	fi
	check "keyboard held: alive" alive
	stop_grabber
fi

# Pointer and keyboard held elsewhere: real clicks never arrive; sent ones open the pop-up,
# whose grab is refused, and choose an entry.
if start_grabber both; then
	click_at "$field_x" "$second_y"
	check "all held: a real click does not reach the program" popup_stays_closed
	check "all held: alive" alive
	sent_click "$field_x" "$second_y"
	if popup_opens "all held: a sent click opens the pop-up"; then
		check "all held: alive with the grab refused" alive
		sent_click $(entry 4)
		check "all held: a sent click on an entry closes the pop-up" no_popup
		screenshot "$WORK/both.png"
		check "all held: both choices give the result lines" shows_text "$WORK/both.png" "${lines[@]}"
	fi
	stop_grabber
fi

# Everything released: picking works as before and a close request ends the program.
screenshot "$WORK/before.png"
pick 16 9
pick 48 0
screenshot "$WORK/after.png"
check "released: picks change the window" images_differ "$WORK/before.png" "$WORK/after.png"
check "released: no pop-up left open" no_popup
close_and_wait 30
check "released: a close request exits with status 0" [ "$STATUS" = 0 ]
check "nothing on stderr" [ ! -s "$WORK/stderr" ]
finish
