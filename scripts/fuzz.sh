#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time. Not part of the default test run.
# Usage: scripts/fuzz.sh [seconds per fuzzer, default 60] [fuzzer names...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-60}; shift || true
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" fuzz
cd "$root/build-fuzz/fuzz"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz_*; do [ -x "$f" ] && names+=("${f#fuzz_}"); done
fi
status=0
for n in "${names[@]}"; do
  corpus="$root/build-fuzz/corpus/$n"; mkdir -p "$corpus"
  seeds=()
  [ -d "$root/fuzz/seeds/$n" ] && seeds=("$root/fuzz/seeds/$n")
  echo "== fuzz_$n for ${secs}s =="
  ./"fuzz_$n" -max_total_time="$secs" -timeout=10 "$corpus" "${seeds[@]}" || status=1
done
exit $status
