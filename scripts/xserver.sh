# Sourced by the scripts: starts a private Xvfb on a free display, with openbox as its
# window manager, and stops both on exit.
start_xserver() {
	local fifo
	fifo=$(mktemp -u)
	mkfifo "$fifo"
	Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
	XVFB_PID=$!
	read -r -t 20 display_number <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
	rm -f "$fifo"
	export DISPLAY=":$display_number"
	openbox >/dev/null 2>&1 &
	WM_PID=$!
	# The window manager is ready once it owns the screen's WM selection.
	for _ in $(seq 100); do
		xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
		sleep 0.1
	done
	trap stop_xserver EXIT
}

stop_xserver() {
	[ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
	[ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
	wait 2>/dev/null || true
}
