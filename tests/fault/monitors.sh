#!/usr/bin/env bash
# A desktop of two monitors (RandR monitors on a test server without a window manager) whose
# work area spans both: the window opens centred on one monitor (the pointer's, else the primary
# one) less the panel, and the pop-up stays within that monitor.
# Usage: monitors.sh QUIMBREL_BINARY XTOOL_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2
own_xserver 2560x1024x24

# A short monitor on the left (the screen's output), a tall primary one on the right, and below
# the left one a strip on no monitor; a panel of 40 pixels along the top of the whole desktop.
xrandr --setmonitor left 1280/338x400/106+0+0 screen >/dev/null &&
xrandr --setmonitor '*right' 1280/338x1024/270+1280+0 none >/dev/null &&
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 40, 2560, 984' || { fail "cannot set up the monitors"; finish; }
check "the server lists the two monitors" [ "$(xrandr --listmonitors | head -n1)" = "Monitors: 2" ]

stop_program() {
	kill "$PROG_PID" 2>/dev/null
	wait "$PROG_PID" 2>/dev/null
}

# pointer x, pointer y, the area the window is centred in (left top right bottom), what it shows
while read -r px py left top right bottom what; do
	xdotool mousemove --sync "$px" "$py"
	launch_program 20 || continue
	geometry
	dx=$(( 2 * X + W - left - right )) dy=$(( 2 * Y + H - top - bottom ))   # twice the offset from the centre
	if [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]; then
		pass "$what"
	else
		fail "$what: the window is at $X,$Y ${W}x$H, not centred in $left,$top-$right,$bottom"
	fi
	stop_program
done <<'EOF'
100 200 0 40 1280 400 the pointer's monitor, below the panel
2000 900 1280 40 2560 1024 the other monitor holding the pointer
100 700 1280 40 2560 1024 a pointer on no monitor: the primary one
EOF

# On the short monitor the pop-up has no room for all its rows below the list, as it would in
# the work area of the whole desktop: it shows fewer and stays within the monitor.
xdotool mousemove --sync 100 200
launch_program 20 && {
	geometry
	xdotool mousemove --sync $((X + $(design_x 200))) $((Y + $(design_y 57))) click 1
	if find_popup 100; then
		within_monitor() { [ "$PY" -ge 40 ] && [ $((PY + PH)) -le 400 ]; }
		check "the pop-up stays within its monitor (it is at $PX,$PY ${PW}x$PH)" within_monitor
	else
		fail "the pop-up did not open"
	fi
	stop_program
}
finish
