#!/usr/bin/env bash
# Builds the translation-file fuzzer with clang (address and undefined-behaviour sanitizers on)
# into OUTPUT_FOLDER, then either
#   run.sh OUTPUT_FOLDER           replays every input kept in corpus/ beside this script once
#                                  (the seeds, and each crash input kept as a regression), or
#   run.sh OUTPUT_FOLDER SECONDS   fuzzes for SECONDS from that corpus and adds to it the new
#                                  inputs that reach more of the reader, and any crash input.
# Fails when an input crashes, hangs, leaks or takes too much memory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$1
seconds=${2:-}
corpus=$here/corpus
mkdir -p "$out"

sources=("$root"/upp/Core/*.cpp "$here/translation_fuzzer.cpp")
werror=()
[ "${CI:-}" = true ] && werror=(-Werror)
flags=(-std=c++17 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
	-fno-sanitize-recover=undefined -Wall -Wextra "${werror[@]}" -I"$root/upp" -I"$root")
# Each source compiled on its own, all at once, then linked.
fuzzer=$out/translation_fuzzer
objects=()
for source in "${sources[@]}"; do
	objects+=("$out/$(basename "$source").o")
	clang++ "${flags[@]}" -c "$source" -o "${objects[-1]}" &
done
for pid in $(jobs -p); do wait "$pid"; done
clang++ "${flags[@]}" "${objects[@]}" -o "$fuzzer"
limits=(-timeout=5 -rss_limit_mb=1024)

if [ -z "$seconds" ]; then
	inputs=("$corpus"/*)
	TMPDIR=$out "$fuzzer" "${limits[@]}" "${inputs[@]}"
	echo "replayed the ${#inputs[@]} input(s) of $corpus: no crash, hang or leak"
	exit 0
fi

# New inputs go to a scratch corpus first; of those, the ones that reach more of the reader
# than the kept corpus does are merged into it.
rm -rf "$out/corpus" "$out/artifacts"
mkdir -p "$out/corpus" "$out/artifacts"
status=0
TMPDIR=$out "$fuzzer" -max_total_time="$seconds" "${limits[@]}" -max_len=4096 \
	-dict="$here/translation.dict" -print_final_stats=1 \
	-artifact_prefix="$out/artifacts/" "$out/corpus" "$corpus" || status=$?
before=$(find "$corpus" -type f | wc -l)
TMPDIR=$out "$fuzzer" -merge=1 "${limits[@]}" "$corpus" "$out/corpus" 2>"$out/merge.log" ||
	{ cat "$out/merge.log"; echo "FAIL: merging the new inputs into $corpus failed"; exit 1; }
echo "$(( $(find "$corpus" -type f | wc -l) - before )) new input(s) added to $corpus"

found=$(find "$out/artifacts" -type f | wc -l)
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
	[ "$found" -eq 0 ] || cp "$out/artifacts"/* "$corpus/"
	echo "FAIL: the fuzzer stopped with status $status and left $found input(s), now kept in $corpus:"
	ls -l "$out/artifacts"
	echo "Reproduce with: $fuzzer <input>; the test suite's replay fails until the fault is mended"
	exit 1
fi
echo "no crash, hang or leak in $seconds s"
