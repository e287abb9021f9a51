#!/usr/bin/env bash
# Builds the fuzzers with clang (every library instrumented for coverage) and runs them side by
# side for a bounded time, each from its seeds in fuzz/seeds/<name> and its corpus in
# build-fuzz/corpus/<name>. Not part of the default test run. Each fuzzer's log goes to
# build-fuzz/logs/<name>.log, a finding to build-fuzz/findings/<name>-*; the last coverage line
# of each is printed at the end.
# Usage: scripts/fuzz.sh [seconds per fuzzer, default 60] [fuzzer names...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-60}; shift || true
bash "$root/scripts/setup.sh"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*.cpp; do n=$(basename "$f" .cpp); names+=("$n"); done
fi
targets=(); for n in "${names[@]}"; do targets+=("fuzz_$n"); done
bash "$root/scripts/build.sh" fuzz "${targets[@]}"
cd "$root/build-fuzz/fuzz"
mkdir -p "$root/build-fuzz/logs" "$root/build-fuzz/findings"
pids=()
for n in "${names[@]}"; do
  corpus="$root/build-fuzz/corpus/$n"; mkdir -p "$corpus"
  seeds=()
  [ -d "$root/fuzz/seeds/$n" ] && seeds=("$root/fuzz/seeds/$n")
  echo "== fuzz_$n for ${secs}s =="
  ./"fuzz_$n" -max_total_time="$secs" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$root/build-fuzz/findings/$n-" "$corpus" "${seeds[@]}" \
    > "$root/build-fuzz/logs/$n.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then status=1; echo "fuzz_${names[$i]}: finding, see build-fuzz/logs/${names[$i]}.log"; fi
done
for n in "${names[@]}"; do
  echo "fuzz_$n: $(grep -E '^#[0-9]+' "$root/build-fuzz/logs/$n.log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)"
done
exit $status
