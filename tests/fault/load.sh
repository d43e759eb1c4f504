#!/usr/bin/env bash
# Random input from outside: 1500 events (clicks, drags, moves, wheel turns, key presses over
# the window and its pop-ups, from another client through XTest, fixed seeds) in five rounds,
# arriving in bursts at the real program's own event loop. What it shows is checked, not what
# it holds (load_inprocess checks the result texts against the choices after every few
# events): after each round the program must be alive with no pop-up left open, and its
# screenshot consistent: the list fields show known entries, and the result lines are empty
# while a list has no choice, else painted exactly as a second, untouched copy of the program
# paints them for the same two choices. At the end picks still work and a close request ends
# it with status 0. The seeds fix the events sent, not what each hits, which depends on how
# quickly the program keeps up: a failing run need not repeat.
# Usage: load.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2
SEED=7411
ROUNDS=5
EVENTS_PER_ROUND=300
cleanup() {
	for pid in "${LOAD_PID:-}" "${REF_PID:-}"; do
		[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
	done
	end_run
}
trap cleanup EXIT

# Parts of a window's screenshot, in design units: the text of each list field, both result lines.
FIELD1="113 17 180 17"
FIELD2="113 49 180 16"
RESULTS="12 80 408 52"
# shot WINDOW FILE: a screenshot of that window, and in LOOK the hashes of the pixels of its
# two list fields and its result lines (one convert for all three: ImageMagick is slow to start).
shot() {
	local crops=() area l t w h
	import -window "$1" "$2" || return 1
	for area in "$FIELD1" "$FIELD2" "$RESULTS"; do
		read -r l t w h <<<"$area"
		crops+=( "(" -clone 0 -crop "$(design_x "$w")x$(design_y "$h")+$(design_x "$l")+$(design_y "$t")" +repage ")" )
	done
	mapfile -t LOOK < <(convert "$2" "${crops[@]}" -delete 0 -format '%#\n' info:)
}
# steady WINDOW FILE: one attempt at a settled shot: the same look as at the previous attempt.
steady() {
	local before="${LOOK[*]:-}"
	shot "$1" "$2" && [ "${LOOK[*]}" = "$before" ]
}
single_colour() { # single_colour FILE "L T W H"
	local l t w h
	read -r l t w h <<<"$2"
	[ "$(colours_in "$1" "$(design_x "$l")" "$(design_y "$t")" "$(design_x "$w")" "$(design_y "$h")")" = 1 ]
}

# Two copies: the one under load, centred, and the reference, moved to the top left corner
# where neither the load's pointer nor its pop-ups go.
launch_program 60 || finish
LOAD_PID=$PROG_PID
LOAD_WIN=$WIN
launch_program 60 || finish
REF_PID=$PROG_PID
REF_WIN=$WIN
wmctrl -i -r "$REF_WIN" -e 0,0,0,-1,-1
WIN=$REF_WIN
in_corner() { geometry; [ "$X" -lt 100 ] && [ "$Y" -lt 100 ]; }
eventually 30 in_corner || { fail "the reference did not move to the corner (it is at $X,$Y)"; finish; }
REF_X=$X
REF_Y=$Y
WIN=$LOAD_WIN
geometry

# The reference's lists are set by wheel turns: from no choice, each notch towards the user
# is the next entry. REF_CHOICE holds its entries (-1: none).
REF_CHOICE=(-1 -1)
list_y=(26 57)
set_reference() { # set_reference LIST ENTRY
	local now=${REF_CHOICE[$1]} button=5 turns
	turns=$(( $2 - now ))
	if [ "$turns" -lt 0 ]; then button=4; turns=$(( -turns )); fi
	if [ "$turns" -gt 0 ]; then
		xdotool mousemove --sync $((REF_X + $(design_x 200))) $((REF_Y + $(design_y "${list_y[$1]}"))) \
			click --repeat "$turns" --delay 30 "$button"
	fi
	REF_CHOICE[$1]=$2
}

# What each list field looks like with no choice and with each of the 16 entries: after each
# step both fields change, so the next look is the first settled one unlike the last.
declare -A entry_of_field1 entry_of_field2
LOOK=()
eventually 30 steady "$REF_WIN" "$WORK/ref.png" || fail "the reference's image did not settle"
entry_of_field1[${LOOK[0]}]=none
entry_of_field2[${LOOK[1]}]=none
looks_new() {
	steady "$REF_WIN" "$WORK/ref.png" && [ -z "${entry_of_field1[${LOOK[0]}]:-}" ] && [ -z "${entry_of_field2[${LOOK[1]}]:-}" ]
}
for entry in $(seq 0 15); do
	set_reference 0 "$entry"
	set_reference 1 "$entry"
	eventually 30 looks_new || fail "entry $entry: the reference's fields did not change"
	entry_of_field1[${LOOK[0]}]=$entry
	entry_of_field2[${LOOK[1]}]=$entry
done
all_looks_differ() { [ "${#entry_of_field1[@]}" = 17 ] && [ "${#entry_of_field2[@]}" = 17 ]; }
check "the 17 looks of each list field differ" all_looks_differ

known_entries() { [ "$FIRST" != unknown ] && [ "$SECOND" != unknown ]; }

# check_consistent WHAT: the window under load against the reference.
check_consistent() {
	xdotool key Escape                                   # closes a pop-up that has the keyboard
	click_at $((X + $(design_x 40))) $((Y + $(design_y 26)))   # the first label: closes any other
	check "$1: alive" kill -0 "$LOAD_PID"
	check "$1: no pop-up left open" no_popup
	LOOK=()
	check "$1: the image settles" eventually 30 steady "$LOAD_WIN" "$WORK/load.png"
	FIRST=${entry_of_field1[${LOOK[0]}]:-unknown}
	SECOND=${entry_of_field2[${LOOK[1]}]:-unknown}
	local results=${LOOK[2]}
	echo "$1: entries $FIRST and $SECOND"
	check "$1: the list fields show entries of the lists" known_entries
	if [ "$FIRST" = none ] || [ "$SECOND" = none ]; then
		check "$1: no result while a list has no choice" single_colour "$WORK/load.png" "$RESULTS"
	elif [ "$FIRST" != unknown ] && [ "$SECOND" != unknown ]; then
		set_reference 0 "$FIRST"
		set_reference 1 "$SECOND"
		shows_choices() {
			steady "$REF_WIN" "$WORK/ref.png" &&
			[ "${entry_of_field1[${LOOK[0]}]:-}" = "$FIRST" ] && [ "${entry_of_field2[${LOOK[1]}]:-}" = "$SECOND" ]
		}
		check "$1: the reference shows the same choices" eventually 30 shows_choices
		check "$1: the result lines are those of the choices" [ "${LOOK[2]}" = "$results" ]
	fi
}

xdotool windowactivate --sync "$LOAD_WIN" 2>/dev/null
for round in $(seq "$ROUNDS"); do
	counts=$("$XTOOL" random "$LOAD_WIN" $((SEED + round)) "$EVENTS_PER_ROUND") || fail "round $round: random input stopped"
	echo "round $round: $counts"
	check_consistent "round $round"
done

# Still responsive: picks take effect, and a close request ends both copies with status 0.
pick 16 2
pick 48 7
check_consistent "after the load"
picked() { [ "$FIRST" = 2 ] && [ "$SECOND" = 7 ]; }
check "picks after the load took effect" picked
PROG_PID=$LOAD_PID
close_and_wait 30
check "exit status 0 after the load" [ "$STATUS" = 0 ]
LOAD_PID=""
PROG_PID=$REF_PID
WIN=$REF_WIN
close_and_wait 30
REF_PID=""
finish
