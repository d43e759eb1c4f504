#!/usr/bin/env bash
# Runs a test on an X server of its own (Xvfb with openbox, as the desktop the tests expect),
# so that tests on a display run side by side; stops the server when the test ends.
# Usage: with_xserver.sh COMMAND [ARGS...]
. "$(dirname "$0")/../scripts/xserver.sh"
start_xserver || exit 1
"$@"
