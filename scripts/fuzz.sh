#!/usr/bin/env bash
# Fuzzes the translation-file reader for SECONDS (default 600) and adds what it finds to
# tests/fuzz/corpus: new inputs that reach more of the reader, and any crash input, which the
# test suite then replays on every run. Commit the corpus afterwards.
# Usage: bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
exec bash "$root/tests/fuzz/run.sh" "$root/build/fuzz" "${1:-600}"
