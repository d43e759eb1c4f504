#!/usr/bin/env bash
# The X server dies under the open window: the program ends within a second with one clear
# line on stderr and a non-zero status below 128 (not killed by a signal, so no core dump).
# Each case has an Xvfb of its own, without a window manager.
# Usage: xserver_loss.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2
MOVER_PID=""
cleanup() {
	[ -n "$MOVER_PID" ] && kill "$MOVER_PID" 2>/dev/null
	stop_private_xserver KILL
	end_run
}
trap cleanup EXIT

# What the program is doing when the server goes: waiting, holding the pop-up's grab, or
# repainting the pop-up's highlight as the pointer moves over it.
setup_idle() { :; }
setup_popup() {
	xdotool mousemove --sync $((X + $(design_x 200))) $((Y + $(design_y 25))) click 1
	find_popup || fail "pop-up did not open"
}
setup_repainting() {
	setup_popup
	rm -f "$WORK/moves"
	(
		while xdotool mousemove $((PX + PW / 2)) $((PY + 5)) mousemove $((PX + PW / 2)) $((PY + PH - 5)) 2>/dev/null; do
			echo moved
		done >"$WORK/moves"
	) &
	MOVER_PID=$!
	moving() { local n; n=$(grep -c moved "$WORK/moves" 2>/dev/null); [ "${n:-0}" -ge 3 ]; }
	eventually 30 moving || fail "the pointer did not move over the pop-up"
}

failed_by_itself() { [ "$STATUS" != running ] && [ "$STATUS" -gt 0 ] && [ "$STATUS" -lt 128 ]; }

for case in "KILL idle" "TERM idle" "KILL popup" "KILL repainting"; do
	read -r signal what <<<"$case"
	start_private_xserver || continue
	export DISPLAY=$PRIVATE_DISPLAY
	launch_program 60 || { stop_private_xserver; continue; }
	geometry
	"setup_$what"
	start=$(now_ms)
	kill -"$signal" "$PRIVATE_XVFB_PID"
	wait_exit "$PROG_PID" 1
	elapsed=$(( $(now_ms) - start ))
	stop_private_xserver KILL
	if [ -n "$MOVER_PID" ]; then
		kill "$MOVER_PID" 2>/dev/null
		wait "$MOVER_PID" 2>/dev/null
		MOVER_PID=""
	fi
	PROG_PID=""
	echo "server $signal while $what: status $STATUS after $elapsed ms"
	check "$what, $signal: ends within a second" [ "$STATUS" != running ]
	check "$what, $signal: non-zero status without a signal" failed_by_itself
	check "$what, $signal: one line on stderr" [ "$(wc -l <"$WORK/stderr")" = 1 ]
	grep -q "X server" "$WORK/stderr" || fail "$what, $signal: unclear message: $(cat "$WORK/stderr")"
done
finish
