#!/usr/bin/env bash
# Builds the translation-file fuzzer with clang (address and undefined-behaviour sanitizers on)
# and runs it for a bounded time over the seed corpus kept beside this script.
# Fails when the fuzzer finds a crash, a hang, a leak or too much memory use.
# Usage: run.sh OUTPUT_FOLDER [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$1
seconds=${2:-60}
mkdir -p "$out"

fuzzer=$out/translation_fuzzer
clang++ -std=c++17 -g -O1 -fno-omit-frame-pointer \
	-fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
	-Wall -Wextra -I"$root/upp" -I"$root" \
	"$root"/upp/Core/*.cpp "$here/translation_fuzzer.cpp" \
	-o "$fuzzer"

# New inputs go to a scratch corpus; the seeds in the repository stay as they are.
rm -rf "$out/corpus" "$out/artifacts"
mkdir -p "$out/corpus" "$out/artifacts"
status=0
TMPDIR=$out "$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -max_len=4096 \
	-dict="$here/translation.dict" -print_final_stats=1 \
	-artifact_prefix="$out/artifacts/" "$out/corpus" "$here/corpus" || status=$?

found=$(find "$out/artifacts" -type f | wc -l)
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
	echo "FAIL: the fuzzer stopped with status $status and left $found input(s) in $out/artifacts:"
	ls -l "$out/artifacts"
	echo "Reproduce with: $fuzzer <input>; once fixed, add the input to $here/corpus/"
	exit 1
fi
echo "no crash, hang or leak in ${seconds} s; corpus grew to $(find "$out/corpus" -type f | wc -l) new input(s)"
