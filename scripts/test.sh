#!/usr/bin/env bash
# Installs what is missing, builds both products, and runs every test on a private X server:
# the Linux build, the same tests under the address and undefined-behaviour sanitizers,
# and the Windows program under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/setup.sh"
# In CI (CI=true) a warning fails the build.
werror=()
[ "${CI:-}" = true ] && werror=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

cmake -S "$root" -B "$root/build" "${werror[@]}" >/dev/null
cmake --build "$root/build" -j"$jobs"
cmake -S "$root" -B "$root/build-asan" -DQUIMBREL_SANITIZE=ON "${werror[@]}" >/dev/null
cmake --build "$root/build-asan" -j"$jobs"

. "$root/scripts/xserver.sh"
start_xserver
echo "Tests on DISPLAY=$DISPLAY"

status=0
ctest --test-dir "$root/build" --output-on-failure || status=1
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$root/build-asan" --output-on-failure -L sanitize || status=1
if [ -f "$root/scripts/test-windows.sh" ]; then
	bash "$root/scripts/test-windows.sh" || status=1
fi
exit $status
