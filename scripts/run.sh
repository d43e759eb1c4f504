#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window on the current display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DQUIMBREL_TESTS=OFF >/dev/null
cmake --build "$root/build" --target quimbrel -j"$(nproc)"
if [ -z "${DISPLAY:-}" ]; then
	echo "run.sh: no display: set DISPLAY (for example run it inside a desktop session, or under xvfb-run)" >&2
	exit 1
fi
exec "$root/build/quimbrel" "$@"
