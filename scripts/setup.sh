#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing, then the
# sanitizer and fuzzer runtime of the clang that came with them, whatever its version.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

sudo=""
if [ "$(id -u)" -ne 0 ]; then
	command -v sudo >/dev/null || { echo "setup.sh: not root and no sudo: run it as root" >&2; exit 1; }
	sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
updated=""
# install PACKAGE...: the ones not installed yet.
install() {
	local missing=() pkg
	for pkg in "$@"; do installed "$pkg" || missing+=("$pkg"); done
	[ ${#missing[@]} -eq 0 ] && return 0
	echo "Installing: ${missing[*]}"
	[ -n "$updated" ] || { $sudo apt-get update -qq; updated=1; }
	$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

mapfile -t listed < <(grep -v -e '^#' -e '^$' "$here/packages.txt")
install "${listed[@]}"

# The fuzzer and sanitizer runtime of the clang installed: Debian ships it as libclang-rt-N-dev
# from clang 14 on (older releases have it in clang's own dependencies).
fuzzer_links() {
	echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
		clang++ -fsanitize=fuzzer,address,undefined -x c++ - -o /dev/null 2>/dev/null
}
if ! fuzzer_links; then
	install "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
	fuzzer_links || { echo "setup.sh: clang cannot link a fuzzer with the sanitizers" >&2; exit 1; }
fi
