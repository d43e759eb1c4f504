#!/usr/bin/env bash
# The X server drops the connection during the handshake: the program ends at once with one
# line on stderr and status 1, never killed by SIGPIPE. The server is dropping_server, which
# passes the set-up on to the test display and shuts the connection under the client.
# Usage: handshake_drop.sh QUIMBREL_BINARY XTOOL_BINARY DROPPING_SERVER_BINARY
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
PROG=$1
XTOOL=$2
SERVER_PID=""
cleanup() {
	[ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
	end_run
}
trap cleanup EXIT

"$3" >"$WORK/number" &
SERVER_PID=$!
deadline=$(( $(now_ms) + 10000 ))
until grep -qx '[0-9]\+' "$WORK/number" || [ "$(now_ms)" -ge "$deadline" ] || ! kill -0 "$SERVER_PID" 2>/dev/null; do
	sleep 0.01
done
number=$(cat "$WORK/number")
[ -n "$number" ] || { fail "dropping_server did not start: no display number within 10 s"; finish; }

for run in 1 2 3; do
	DISPLAY=":$number" "$PROG" 2>"$WORK/stderr" &
	PROG_PID=$!
	wait_exit "$PROG_PID" 10
	PROG_PID=""
	check "run $run: status 1 (got $STATUS)" [ "$STATUS" = 1 ]
	check "run $run: one line on stderr" [ "$(wc -l <"$WORK/stderr")" = 1 ]
	grep -q "X server\|display" "$WORK/stderr" || fail "run $run: unclear message: $(cat "$WORK/stderr")"
done
finish
