#!/usr/bin/env bash
# Installs what is missing, builds both products, and runs every test: the Linux build, the
# same tests under the address and undefined-behaviour sanitizers, and the Windows program
# under Wine. The three run side by side, each test on an X server of its own (never the
# caller's display); the output of each part is shown when that part ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=$(nproc)
bash "$root/scripts/setup.sh"
unset DISPLAY
# In CI (CI=true) a warning fails the build.
werror=()
[ "${CI:-}" = true ] && werror=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# build DIR [CMAKE_ARGS...]: configures and builds; the compiler's output only if it fails.
build() {
	local dir=$1 log=$logs/$(basename "$1").build; shift
	cmake -S "$root" -B "$dir" "${werror[@]}" "$@" >"$log" 2>&1 &&
		cmake --build "$dir" -j"$cores" >>"$log" 2>&1 || { cat "$log"; return 1; }
	echo "built $dir"
}

# Each test tree runs half the cores' worth of tests at a time: two trees and Wine share them.
linux() {
	build "$root/build" && ctest --test-dir "$root/build" -j$(( (cores + 1) / 2 )) --output-on-failure
}
sanitizers() {
	build "$root/build-asan" -DQUIMBREL_SANITIZE=ON &&
		ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$root/build-asan" -j$(( (cores + 1) / 2 )) --output-on-failure -L sanitize
}
windows() {
	bash "$root/scripts/test-windows.sh"
}

start=$(date +%s)
for part in linux sanitizers windows; do
	"$part" >"$logs/$part" 2>&1 &
	echo $! >"$logs/$part.pid"
done
status=0
for part in linux sanitizers windows; do
	part_status=0
	wait "$(cat "$logs/$part.pid")" || part_status=$?
	echo "==== $part: $([ "$part_status" = 0 ] && echo passed || echo "FAILED (status $part_status)") after $(( $(date +%s) - start )) s"
	cat "$logs/$part"
	[ "$part_status" = 0 ] || status=1
done
exit $status
