#!/usr/bin/env bash
# Builds the fuzzers with clang (every library instrumented for coverage) and runs them side by
# side for a bounded time, each from its seeds in fuzz/seeds/<name> and its corpus in
# build-fuzz/corpus/<name>. Not part of the default test run. Each fuzzer's log goes to
# build-fuzz/logs/<name>.log, a finding to build-fuzz/findings/<name>-*. At the end each one's
# coverage is printed twice: once its corpus and seeds were read, and when it stopped.
# Usage: scripts/fuzz.sh [seconds per fuzzer, default 60] [fuzzer names...]
# FUZZ_CORES="0 1 2" pins the fuzzers one to a core, in turn (the build is not pinned by it).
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
read -r -a cores <<< "${FUZZ_CORES:-}"
pids=()
for i in "${!names[@]}"; do
  n=${names[$i]}
  pin=()
  [ ${#cores[@]} -gt 0 ] && pin=(taskset -c "${cores[$((i % ${#cores[@]}))]}")
  corpus="$root/build-fuzz/corpus/$n"; mkdir -p "$corpus"
  seeds=()
  [ -d "$root/fuzz/seeds/$n" ] && seeds=("$root/fuzz/seeds/$n")
  echo "== fuzz_$n for ${secs}s${pin[*]:+ on core ${pin[2]}} =="
  "${pin[@]}" ./"fuzz_$n" -max_total_time="$secs" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$root/build-fuzz/findings/$n-" "$corpus" "${seeds[@]}" \
    > "$root/build-fuzz/logs/$n.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then status=1; echo "fuzz_${names[$i]}: finding, see build-fuzz/logs/${names[$i]}.log"; fi
done
for n in "${names[@]}"; do
  log="$root/build-fuzz/logs/$n.log"
  start=$(grep -E '^#[0-9]+.*INITED' "$log" | head -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  end=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  echo "fuzz_$n: once its corpus and seeds were read $start, at the end $end"
done
exit $status
