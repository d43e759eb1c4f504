#!/usr/bin/env bash
# quimbrel.exe under Wine, driven from outside with xdotool and wmctrl.
#   quimbrel.sh TEST QUIMBREL_EXE WINE_HELPER_EXE BUILD_DIR
# TEST: window | picks | end_session | export_tr | manifest | dpi | long_folder | language |
# failure_box. Needs DISPLAY (with a window manager) and WINEPREFIX pointing at a prefix made
# for the test run.
set -euo pipefail
test_name=$1 exe=$2 helper=$3 build=$4

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "DISPLAY is not set"
[ -n "${WINEPREFIX:-}" ] || fail "WINEPREFIX is not set (the tests never use the user's own prefix)"
export WINEDEBUG=${WINEDEBUG:--all}
wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# The layout in design units, and what the window's text lines say (the program's own texts).
DESIGN_CX=436 DESIGN_CY=140
UPPER_LEAD="They would be your "   # shown after two blanks, which leave no ink
LOWER_LEAD="[ In the nuclear family they would be your "
ROWS=16

helper() { "$wine" "$helper" "$@" | tr -d '\r'; }

# Layout zoom: design units to pixels by the measured size of the standard font's sample text.
measure_layout() {
	read -r measure_cx measure_cy < <(helper text-size regular "OK Cancel Exit Retry")
	[ "$measure_cx" -gt 0 ] && [ "$measure_cy" -gt 0 ] || fail "no text size from the helper"
}
measure_layout
hz() { echo $(( $1 * (measure_cx > 99 ? measure_cx : 99) / 99 )); }
vz() { echo $(( $1 * (measure_cy > 13 ? measure_cy : 13) / 13 )); }

pid=""
win=""
cleanup() {
	if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
		kill "$pid" 2>/dev/null || true
	fi
	# Started through cmd or the helper, the program is a process of its own: the window's.
	if [ -n "$win" ] && program_pid=$(xdotool getwindowpid "$win" 2>/dev/null); then
		kill "$program_pid" 2>/dev/null || true
	fi
	release_keys
}

# A key sequence cut short (its window gone) may leave keys down on the X server.
release_keys() {
	local key
	for key in Alt_L Alt_R F4 Escape Return Up Down; do
		xdotool keyup "$key" 2>/dev/null || true
	done
}
trap cleanup EXIT

start_program() { start_command "$wine" "$exe" "$@"; }

# Runs a command that starts quimbrel.exe and waits for the program's window.
start_command() {
	"$@" &
	pid=$!
	for _ in $(seq 300); do
		win=$(xdotool search --onlyvisible --name '^Quimbrel$' 2>/dev/null | head -1 || true)
		[ -n "$win" ] && break
		kill -0 "$pid" 2>/dev/null || { local status=0; wait "$pid" || status=$?; fail "quimbrel.exe exited with status $status before it showed its window (its stderr is above)"; }
		sleep 0.1
	done
	[ -n "$win" ] || fail "no window titled Quimbrel within 30 s"
	eventually window_painted || fail "the window showed only its background for 10 s"
}

# The first paint has come: the window shows more than its background colour.
window_painted() {
	local colours
	colours=$(import -window "$win" png:- 2>/dev/null | convert - -format %k info: 2>/dev/null) || return 1
	[ "${colours:-0}" -gt 1 ]
}

# Waits for the program to end by itself and checks its exit status.
expect_exit_zero() {
	for _ in $(seq 200); do
		kill -0 "$pid" 2>/dev/null || break
		sleep 0.1
	done
	kill -0 "$pid" 2>/dev/null && fail "quimbrel.exe still runs 20 s after the close request"
	local status=0
	wait "$pid" || status=$?
	pid=""
	[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
	xdotool search --onlyvisible --name '^Quimbrel$' >/dev/null 2>&1 && fail "the window is still shown"
	return 0
}

geometry() {   # of an X window: x y width height (the client area for Wine's windows)
	xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
		/Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# The pop-up list: the program's other visible window.
popup_window() {
	local w
	for w in $(xdotool search --onlyvisible --class 'quimbrel.exe' 2>/dev/null); do
		[ "$w" != "$win" ] && read -r _ _ pw ph < <(geometry "$w") && [ "$pw" -gt 1 ] && [ "$ph" -gt 1 ] \
			&& { echo "$w"; return 0; }
	done
	return 1
}

wait_popup() {
	local p
	for _ in $(seq 50); do
		p=$(popup_window) && { echo "$p"; return 0; }
		sleep 0.1
	done
	fail "no pop-up list appeared"
}

# Runs a check until it holds, for 10 s at most: Wine and the program take their time.
eventually() {
	local deadline=$(( SECONDS + 10 ))
	until "$@"; do
		[ "$SECONDS" -lt "$deadline" ] || return 1
		sleep 0.1
	done
}

no_popup() { ! popup_window >/dev/null; }
expect_no_popup() { eventually no_popup || fail "the pop-up list is still open"; }

# A list of the layout: design left, top, height; clicking its middle opens its pop-up.
FIRST=(112 16 20) SECOND=(112 48 19)
list_point() { local -n l=$1; echo $(( $(hz "${l[0]}") + $(hz 204) / 2 )) $(( $(vz "${l[1]}") + $(vz "${l[2]}") / 2 )); }

open_list() {
	local x y
	read -r x y < <(list_point "$1")
	xdotool mousemove --window "$win" "$x" "$y" click 1
	wait_popup
}

# Opens a list with a click and picks row ROW (0 = "Child") with a click in its pop-up.
pick() {
	local row=$2 p px py pw ph
	p=$(open_list "$1")
	read -r px py pw ph < <(geometry "$p")
	local lh=$(( (ph - 2) / ROWS ))   # a one-pixel frame around sixteen rows
	[ "$lh" -gt 0 ] || fail "pop-up of $ph pixels is too low for $ROWS rows"
	xdotool mousemove $(( px + pw / 2 )) $(( py + 1 + row * lh + lh / 2 )) click 1
	expect_no_popup
}

# Turns the wheel once over a closed list: button 4 away from the user, 5 towards.
wheel() {
	local x y
	read -r x y < <(list_point "$1")
	xdotool mousemove --window "$win" "$x" "$y" click "$2"
}

shot() { import -window "$win" "$1"; }

# Width of the ink in a rectangle of the screenshot, 0 when nothing is drawn there.
ink_width() {   # PNG LEFT TOP WIDTH HEIGHT
	local box
	box=$(convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fuzz 3% -format '%@' info: 2>/dev/null)
	echo "${box%%x*}"
}

text_width() { [ -z "$2" ] && echo 0 || helper text-size "$1" "$2" | cut -d' ' -f1; }

# The ink of a text is its measured width, give or take the side bearings of its first and
# last letters; no text is no ink at all.
near() { [ "$2" -eq 0 ] && [ "$1" -eq 0 ] || { [ "$2" -gt 0 ] && [ $(( $1 - $2 )) -le 3 ] && [ $(( $2 - $1 )) -le 3 ]; }; }

lines_match() {
	local png="$build/wine-check.png"
	shot "$png"
	got_upper=$(ink_width "$png" "$(hz 12)" "$(vz 80)" "$(hz 408)" "$(vz 19)")
	got_lower=$(ink_width "$png" "$(hz 12)" "$(vz 112)" "$(hz 408)" "$(vz 20)")
	near "$got_upper" "$want_upper" && near "$got_lower" "$want_lower"
}

# The upper (bold) and lower result lines show these texts; "" for an empty line.
expect_lines() {
	want_upper=$(text_width bold "${1:+$UPPER_LEAD$1}")
	want_lower=$(text_width regular "${2:+$LOWER_LEAD$2 ]}")
	eventually lines_match || fail "result lines $got_upper and $got_lower pixels wide," \
		"expected $want_upper (\"$1\") and $want_lower (\"$2\")"
}

choice_matches() {
	local -n l=$1
	local png="$build/wine-check.png" x y w h
	x=$(hz "${l[0]}"); y=$(vz "${l[1]}"); w=$(hz 204); h=$(vz "${l[2]}")
	shot "$png"
	got_choice=$(ink_width "$png" $(( x + 1 )) $(( y + 1 )) $(( w - h - 2 )) $(( h - 2 )))   # left of the drop button
	near "$got_choice" "$want_choice"
}

# The closed list shows this entry.
expect_choice() {
	want_choice=$(text_width regular "$2")
	eventually choice_matches "$1" || fail "$1 shows $got_choice pixels of text, expected $want_choice (\"$2\")"
}

# The labels of the layout, in pixels: left top width height (their position rules, zoomed).
label_rect() {
	case $1 in
	if_you_are)  echo "$(hz 28)" "$(vz 16)" "$(hz 84)" $(( $(vz 140) - $(vz 105) - $(vz 16) )) ;;
	of_your)     echo "$(hz 316)" "$(vz 16)" $(( $(hz 436) - $(hz 24) - $(hz 316) )) $(( $(vz 140) - $(vz 105) - $(vz 16) )) ;;
	and_your)    echo "$(hz 4)" "$(vz 48)" "$(hz 108)" "$(vz 19)" ;;
	of_the_same) echo "$(hz 316)" "$(vz 48)" "$(hz 112)" $(( $(vz 140) - $(vz 73) - $(vz 48) )) ;;
	esac
}

# The ink in a rectangle of a screenshot: width height left top (width 0 where there is none).
ink_box() {   # PNG LEFT TOP WIDTH HEIGHT
	local box
	box=$(convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fuzz 3% -format '%@' info: 2>/dev/null)
	echo "${box//[x+]/ }"
}

# A text shown whole in a rectangle: its ink as wide as the text measures (WANT pixels; the
# blanks around it leave no ink), and clear of the top and bottom edges, where a text cut by
# its rectangle would end.
ink_whole() {   # PNG LEFT TOP WIDTH HEIGHT WANT
	local bw bh by
	read -r bw bh _ by < <(ink_box "$1" "$2" "$3" "$4" "$5")
	got_ink="$got_ink ${bw}x${bh}+$by in ${4}x${5} (text $6 wide);"
	near "$bw" "$6" && [ "$by" -gt 0 ] && [ $(( by + bh )) -lt "$5" ]
}

trimmed_width() { text_width regular "$(echo "$1" | sed 's/^ *//; s/ *$//')"; }

labels_whole() {
	local png="$build/wine-check.png" i
	shot "$png"
	got_ink=""
	for i in "${!label_names[@]}"; do
		ink_whole "$png" $(label_rect "${label_names[i]}") "${label_wants[i]}" || return 1
	done
}

# The labels show these texts, whole: LABEL=TEXT ...
expect_labels() {
	local pair
	label_names=() label_wants=()
	for pair in "$@"; do
		label_names+=("${pair%%=*}")
		label_wants+=("$(trimmed_width "${pair#*=}")")
	done
	eventually labels_whole || fail "labels not shown whole as $*:$got_ink"
}
expect_english() { expect_labels "if_you_are=If you are the " "of_your= of your ancestor"; }
expect_german() { expect_labels "if_you_are=Sind Sie " "of_your= Ihres Ahnen"; }

# A folder holding a copy of the program and the test translation (language "de").
program_folder() {
	rm -rf "$1"
	mkdir -p "$1"
	cp "$exe" "$(dirname "$0")/de.tr" "$1/"
}

# The wineserver of a prefix the test made for itself ends with the test.
own_prefix=""
stop_own_prefix() {
	[ -n "$own_prefix" ] && WINEPREFIX="$own_prefix" "$wineserver" -k 2>/dev/null || true
}
trap 'cleanup; stop_own_prefix' EXIT

case $test_name in
window)
	start_program
	read -r x y w h < <(geometry "$win")
	[ "$w" -eq "$(hz $DESIGN_CX)" ] && [ "$h" -eq "$(vz $DESIGN_CY)" ] \
		|| fail "client area ${w}x${h}, expected $(hz $DESIGN_CX)x$(vz $DESIGN_CY) for a measure of ${measure_cx}x${measure_cy}"
	# The whole window, frame included, is centred (Windows' frame, which Wine keeps for the window).
	read -r wl wt wr wb < <(helper work-area)
	read -r ol ot or ob < <(helper window-rect Quimbrel)
	dx=$(( ol + or - wl - wr )) dy=$(( ot + ob - wt - wb ))
	[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] \
		|| fail "window $ol $ot $or $ob (client at $x,$y) not centred in the work area $wl $wt $wr $wb"
	xprop -id "$win" _NET_WM_NAME | grep -q '= "Quimbrel"$' || fail "title is not Quimbrel"
	# A dialog frame with caption and close box, no minimize or maximize box, no icon.
	frame=$(helper frame Quimbrel)
	[ "$frame" = "caption sysmenu dlgmodalframe" ] || fail "the window's frame has: $frame"
	# What the window manager is told: not resizable; of the window functions only move and close.
	hints=$(xprop -id "$win" WM_NORMAL_HINTS)
	echo "$hints" | grep -q "minimum size: $w by $h" && echo "$hints" | grep -q "maximum size: $w by $h" \
		|| fail "the window can be resized: $hints"
	functions=$(xprop -id "$win" _MOTIF_WM_HINTS | sed 's/.*= //' | cut -d, -f2)
	[ $(( functions & 0x1A )) -eq 0 ] || fail "window offers resize, minimize or maximize (functions $functions)"
	expect_lines "" ""
	wmctrl -i -c "$win"   # the close box
	expect_exit_zero
	;;
picks)
	start_program
	wheel FIRST 4                    # from no choice either turn picks "Child"
	expect_choice FIRST "Child"
	expect_lines "" ""               # one list alone changes nothing
	pick SECOND 0
	expect_lines "Sibling" "Sister/Brother"
	shot "$build/quimbrel-wine-result.png"
	wheel SECOND 5                   # towards the user: "Grand Child"
	expect_lines "Niece/Nephew" "Son/Daughter"
	wheel SECOND 4                   # away again: back to "Child"
	expect_lines "Sibling" "Sister/Brother"
	pick FIRST 2                     # "Great Grand Child"
	expect_lines "Great Aunt/Uncle" "GrandFather/GrandMother"
	pick FIRST 1                     # "Grand Child"
	wheel SECOND 5
	wheel SECOND 5                   # "Great Grand Child"
	expect_lines "1st cousin once removed" ""
	# A pop-up cancelled by a click elsewhere or by Escape chooses nothing.
	open_list FIRST >/dev/null
	read -r x y w h < <(geometry "$win")
	import -window root -crop "$(( w + 40 ))x$(( h + 300 ))+$(( x - 20 ))+$(( y - 40 ))" "$build/quimbrel-wine-popup.png"
	xdotool mousemove --window "$win" 5 $(( h - 5 )) click 1
	expect_no_popup
	open_list FIRST >/dev/null
	xdotool key Escape
	expect_no_popup
	expect_lines "1st cousin once removed" ""
	# Keys reach the open pop-up: Up and Enter choose, Up and Alt+Down too.
	open_list FIRST >/dev/null                  # "Grand Child" highlighted
	xdotool key Up Return
	expect_no_popup
	expect_lines "GrandNiece/Nephew" "GrandSon/GrandDaughter"
	open_list SECOND >/dev/null                 # "Great Grand Child" highlighted
	xdotool key Up alt+Down
	expect_no_popup
	expect_lines "Niece/Nephew" "Son/Daughter"
	# Sent to the window itself, past the window manager's own Alt+F4; the window is gone
	# before the keys are released, which xdotool reports as an error.
	xdotool key --window "$win" alt+F4 2>/dev/null || true
	release_keys
	expect_exit_zero
	;;
end_session)
	start_program
	pick FIRST 0
	helper end-session Quimbrel | grep -q "answered TRUE" || fail "the window would not let the session end"
	expect_exit_zero
	;;
export_tr)
	# A folder of its own, so that the file written beside the program is the only one there.
	dir="$build/wine-export-tr"
	rm -rf "$dir"
	mkdir -p "$dir"
	cp "$exe" "$dir/"
	status=0
	timeout 60 "$wine" "$dir/$(basename "$exe")" --export-tr de || status=$?
	[ "$status" -eq 0 ] || fail "--export-tr ended with status $status (124: it kept running, a window was open)"
	[ -f "$dir/de.tr" ] || fail "no de.tr beside the program: $(ls "$dir")"
	for text in " of your ancestor" " of the same ancestor" "and your relative is a " "If you are the "; do
		grep -qF "\"$text\"" "$dir/de.tr" || fail "de.tr lacks \"$text\""
	done
	;;
manifest)
	# Read as Windows reads it before it starts the program.
	settings=$(helper manifest "$exe") || fail "quimbrel.exe carries no manifest"
	[ "$settings" = "dpiAware=true dpiAwareness=system longPathAware=true" ] || fail "manifest settings: $settings"
	;;
dpi)
	# 150 % (144 dots per inch) in a copy of the prefix, so that the other tests keep 96.
	normal_cx=$measure_cx normal_cy=$measure_cy
	own_prefix="$build/wineprefix-144dpi"
	rm -rf "$own_prefix"
	cp -a "$WINEPREFIX" "$own_prefix"
	export WINEPREFIX="$own_prefix"
	"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
	measure_layout
	[ $(( measure_cx * 10 )) -ge $(( normal_cx * 13 )) ] && [ $(( measure_cy * 10 )) -ge $(( normal_cy * 13 )) ] \
		|| fail "the standard font did not grow at 144 dpi: ${measure_cx}x${measure_cy}, ${normal_cx}x${normal_cy} at 96"
	start_program
	read -r x y w h < <(geometry "$win")
	[ "$w" -eq "$(hz $DESIGN_CX)" ] && [ "$h" -eq "$(vz $DESIGN_CY)" ] \
		|| fail "client area ${w}x${h}, expected $(hz $DESIGN_CX)x$(vz $DESIGN_CY) for a measure of ${measure_cx}x${measure_cy}"
	expect_labels "if_you_are=If you are the " "of_your= of your ancestor" "and_your=and your relative is a " \
		"of_the_same= of the same ancestor"
	# The pop-up: as wide as its field, sixteen rows of the larger font's height, no row text cut.
	p=$(open_list FIRST)
	read -r px py pw ph < <(geometry "$p")
	lh=$(( measure_cy + 2 ))
	[ "$pw" -eq "$(hz 204)" ] && [ "$ph" -eq $(( ROWS * lh + 2 )) ] \
		|| fail "pop-up ${pw}x${ph}, expected $(hz 204)x$(( ROWS * lh + 2 ))"
	png="$build/quimbrel-wine-144dpi.png"   # the window and its pop-up, for a person to look at
	import -window root "$png"
	for row in "0:Child" "15:14th Great Grand Child"; do
		ink_whole "$png" $(( px + 1 )) $(( py + 1 + ${row%%:*} * lh )) $(( pw - 2 )) "$lh" "$(trimmed_width "${row#*:}")" \
			|| fail "row ${row%%:*} of the pop-up cut at 144 dpi: $got_ink"
	done
	xdotool key Escape
	expect_no_popup
	wmctrl -i -c "$win"
	expect_exit_zero
	;;
long_folder)
	# The translation beside the program is used in an ordinary folder and in one whose path
	# is longer than the 260 characters of MAX_PATH.
	long="$build/wine-long-folder"
	while [ "${#long}" -lt 300 ]; do long="$long/a-folder-of-forty-characters-in-its-name"; done
	for dir in "$build/wine-short-folder" "$long"; do
		program_folder "$dir"
		start_command env -u LANG -u LC_MESSAGES LC_ALL=de_DE.UTF-8 "$wine" "$dir/$(basename "$exe")"
		expect_german
		wmctrl -i -c "$win"
		expect_exit_zero
	done
	;;
language)
	# Wine takes the user's Windows locale and display language from LC_ALL, which it also
	# passes on to the program; cmd clears it again, so that only Windows' setting remains.
	# A LANG a Windows user sets (with cmd's blank before &&) still decides.
	dir="$build/wine-language"
	program_folder "$dir"
	clear="set LC_ALL=&& set LC_MESSAGES=&& set LANG=&&"
	while IFS='|' read -r locale commands expected; do
		[ -n "$locale" ] || continue
		echo "Windows locale $locale, in cmd: $commands"
		start_command env -C "$dir" -u LANG -u LC_MESSAGES LC_ALL="$locale" "$wine" cmd /c "$clear $commands"
		"expect_$expected"
		wmctrl -i -c "$win"
		expect_exit_zero
	done <<-EOF
		de_DE.UTF-8|quimbrel.exe|german
		de_AT.UTF-8|quimbrel.exe|german
		en_US.UTF-8|quimbrel.exe|english
		en_US.UTF-8|set LANG=de && quimbrel.exe|german
	EOF
	;;
failure_box)
	# Started from the desktop the program has no standard error: a failed export is shown in
	# a message box, an ordinary start with a malformed translation file beside it is quiet.
	dir="$build/wine-failure-box"
	rm -rf "$dir"
	mkdir -p "$dir"
	cp "$exe" "$dir/"
	program="$dir/$(basename "$exe")"
	printf 'not a translation file\n' >"$dir/de.tr"
	helper detached "$program" --export-tr de &
	pid=$!
	box=$(helper message-box 30) || fail "no message box for the failed export"
	echo "$box" | grep -q 'de\.tr' || fail "the message box does not name de.tr: $box"
	status=0
	wait "$pid" || status=$?
	pid=""
	[ "$status" -eq 1 ] || fail "the failed export ended with status $status, expected 1"
	[ "$(cat "$dir/de.tr")" = "not a translation file" ] || fail "the failed export changed de.tr"
	mv "$dir/de.tr" "$dir/bad.tr"
	start_command helper detached "$program"
	helper message-box 0 >/dev/null 2>&1 && fail "an ordinary start shows a message box about bad.tr"
	wmctrl -i -c "$win"
	expect_exit_zero
	;;
*)
	fail "unknown test $test_name"
	;;
esac
echo "PASS: $test_name"
