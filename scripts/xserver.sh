# Sourced by the scripts: starts a private Xvfb on a free display, with openbox as its
# window manager, and stops both on exit.

# start_xvfb SCREEN: an Xvfb on a free display; sets XVFB_DISPLAY and XVFB_STARTED_PID.
# -noreset: without it the server resets when its last client leaves, and a program that
# connects just then (after a probe such as xdotool or xprop) is refused or cut off.
start_xvfb() {
	local fifo number=""
	fifo=$(mktemp -u)
	mkfifo "$fifo"
	Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
	XVFB_STARTED_PID=$!
	read -r -t 20 number <"$fifo" || true
	rm -f "$fifo"
	[ -n "$number" ] || return 1
	XVFB_DISPLAY=":$number"
}

start_xserver() {
	local ready
	start_xvfb 1280x1024x24 || { echo "Xvfb did not start" >&2; return 1; }
	XVFB_PID=$XVFB_STARTED_PID
	export DISPLAY=$XVFB_DISPLAY
	# openbox runs the --startup command once it has started: a window mapped before then
	# may never be managed (or mapped at all).
	ready=$(mktemp -u)
	openbox --startup "touch $ready" >/dev/null 2>&1 &
	WM_PID=$!
	trap stop_xserver EXIT
	for _ in $(seq 300); do
		[ -e "$ready" ] && { rm -f "$ready"; return 0; }
		kill -0 "$WM_PID" 2>/dev/null || break
		sleep 0.1
	done
	echo "openbox did not start on $DISPLAY" >&2
	return 1
}

stop_xserver() {
	[ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
	[ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
	wait 2>/dev/null || true
}
