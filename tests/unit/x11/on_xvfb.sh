#!/usr/bin/env bash
# Runs a command on a private Xvfb of the given depth, alone on it, and stops the server after.
# Usage: on_xvfb.sh DEPTH COMMAND [ARGS...]
. "$(dirname "$0")/../../../scripts/xserver.sh"
depth=$1; shift
start_xvfb "640x480x$depth" || { echo "Xvfb at depth $depth did not start" >&2; exit 1; }
DISPLAY=$XVFB_DISPLAY "$@"
status=$?
kill "$XVFB_STARTED_PID"
wait "$XVFB_STARTED_PID" 2>/dev/null
exit $status
