#!/usr/bin/env bash
# Builds the Windows products (quimbrel.exe and its tests) into build-win/ with mingw-w64 and
# runs their tests under Wine on $DISPLAY (scripts/test.sh starts Xvfb and openbox for it;
# run alone without DISPLAY, this script starts its own). The Wine prefix is made anew for
# each run inside the build folder; the user's own prefix is never touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-win"

werror=()
[ "${CI:-}" = true ] && werror=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)   # in CI a warning fails the build
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" "${werror[@]}" >/dev/null
# A program that fails to build fails the run; the tests of the others still run.
status=0
cmake --build "$build" -j"$(nproc)" -- -k || status=1

if [ -z "${DISPLAY:-}" ]; then
	. "$root/scripts/xserver.sh"
	start_xserver
fi

# Debian installs the 64-bit loader outside PATH unless the wine package is there too.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINE="$wine" WINEPREFIX="$build/wineprefix" WINEDEBUG=-all

stop_wine() { "$wineserver" -k 2>/dev/null || true; }
trap 'stop_wine; declare -F stop_xserver >/dev/null && stop_xserver || true' EXIT

echo "Creating the Wine prefix $WINEPREFIX"
rm -rf "$WINEPREFIX"
# No .NET or HTML engine: the prefix is made without offering to download them.
WINEDLLOVERRIDES="mscoree,mshtml=" timeout 300 "$wine" wineboot -i
"$wineserver" -w

echo "Windows tests on DISPLAY=$DISPLAY"
ctest --test-dir "$build" --output-on-failure || status=1
exit $status
