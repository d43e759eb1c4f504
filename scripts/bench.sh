#!/usr/bin/env bash
# Reproduces the performance figures: installs what is missing, builds the program, quimbrel.exe,
# the reference programs and the benchmarks into build-bench/, starts a private X server and runs
# the start-up comparisons (Linux, then Windows under Wine) and the Google Benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
jobs=$(nproc)
bash "$root/scripts/setup.sh"

# Build output is shown only when a build fails.
configure_and_build() {
	local dir=$1 log
	shift
	log=$(mktemp)
	if ! { cmake -S "$root" -B "$dir" -DQUIMBREL_TESTS=OFF -DQUIMBREL_BENCH=ON "$@" && cmake --build "$dir" -j"$jobs"; } >"$log" 2>&1; then
		cat "$log" >&2
		rm -f "$log"
		exit 1
	fi
	rm -f "$log"
}
echo "Building in $build"
configure_and_build "$build"
configure_and_build "$build/win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake"

. "$root/scripts/xserver.sh"
start_xserver
# No window manager: a new window maps straight on the root, and the figures are steadier.
kill "$WM_PID" 2>/dev/null || true
wait "$WM_PID" 2>/dev/null || true
WM_PID=""
echo "Benchmarks on DISPLAY=$DISPLAY ($(nproc) cores), no window manager"
echo

echo "== Linux: quimbrel against the bare Xlib + Xft reference"
"$build/bench/startup_bench" --rounds 31 --program "$build/quimbrel" --reference "$build/bench/reference"
echo

# Wine: a prefix of the benchmark's own, kept between runs; one wineserver for all rounds.
# Without a window manager Wine waits about 2 s at each exit for a window state that never
# comes; that is after the measurement and only makes this part slower to run.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k 2>/dev/null || true; stop_xserver' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
	echo "Creating the Wine prefix $WINEPREFIX"
	timeout 300 "$wine" wineboot -i >/dev/null 2>&1
	"$wineserver" -w
fi
"$wineserver" -p
echo "== Windows under Wine: quimbrel.exe against the bare Win32 reference"
"$build/bench/startup_bench" --rounds 15 --program "$wine $build/win/quimbrel.exe" \
	--reference "$wine $build/win/bench/reference_win32.exe"
"$wineserver" -k 2>/dev/null || true
echo

echo "== Per-pick work and building the window (Google Benchmark)"
"$build/bench/window_bench" 2>&1
