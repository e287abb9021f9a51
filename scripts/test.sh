#!/usr/bin/env bash
# Sets up the machine, builds and runs the whole test suite: first the normal build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build. Usage: scripts/test.sh [--quick] [ctest args...]
#   --quick  the normal build only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0
if [ "${1:-}" = "--quick" ]; then quick=1; shift; fi

bash "$root/scripts/setup.sh"

# No display, no sound card: the engine renders offscreen and plays into OpenAL's null device.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export PARING_DATA_DIR="$scratch/data"
jobs=$(nproc 2>/dev/null || echo 2)

# The output ctest kept of one test of its last run (Testing/Temporary/LastTest.log).
test_output() {
  awk -v name="$2" '
    $0 ~ /^[0-9]+\/[0-9]+ Testing: / { on = (substr($0, index($0, "Testing: ") + 9) == name); next }
    on && /^<end of output>/ { on = 0 }
    on { print }' "$1/Testing/Temporary/LastTest.log"
}

# Every skipped test of the last run with the reason it gave, and their count.
report_skips() {
  local kind=$1 dir=$2 log=$3 names
  names=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
  echo "== $kind tests: $(printf '%s' "$names" | grep -c . || true) skipped =="
  for name in $names; do
    echo "  skipped $name: $(test_output "$dir" "$name" | grep -A1 -m1 'Skipped$' | tail -n 1)"
  done
}

# A test that passed and then lost its exit to LeakSanitizer's own thread walk crashing.
tracer_crash() {
  local out
  out=$(test_output "$1" "$2")
  grep -q 'Tracer caught signal' <<<"$out" && grep -q '^\[  PASSED  \]' <<<"$out" && ! grep -q '^\[  FAILED  \]' <<<"$out"
}

# retry_tracer_crashes DIR: the failures of the last run may only be the tracer crash, each
# passing within two more runs; every retry is printed, and any other failure fails.
retry_tracer_crashes() {
  local dir=$1 status=0 name regex tries
  for name in $(sed -n 's/^[0-9]*://p' "$dir/Testing/Temporary/LastTestsFailed.log"); do
    if ! tracer_crash "$dir" "$name"; then
      echo "FAILED $name (not the LeakSanitizer tracer crash: no retry)"
      status=1
      continue
    fi
    regex="^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|/]/\\&/g')\$"
    for tries in 1 2; do
      echo "retry $tries of $name: LeakSanitizer tracer crash"
      if (cd "$dir" && ctest -R "$regex" --output-on-failure --timeout 600 >/dev/null); then
        echo "retried $name: passed on retry $tries"
        continue 2
      fi
      tracer_crash "$dir" "$name" || break
    done
    echo "FAILED $name after retries"
    status=1
  done
  return $status
}

run_suite() {
  local kind=$1 dir=$2 retry=$3; shift 3
  local log="$scratch/ctest-$kind.log" status=0
  echo "== $kind build =="
  bash "$root/scripts/build.sh" "$kind"
  echo "== $kind tests =="
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600 "$@") | tee "$log" || status=$?
  report_skips "$kind" "$dir" "$log"
  if [ $status -ne 0 ] && [ "$retry" = retry ]; then
    retry_tracer_crashes "$dir" && status=0
  fi
  return $status
}

run_suite normal "$root/build" no-retry "$@"
if [ $quick -eq 0 ]; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  # The one leak that is not the game's: a buffer the system's D-Bus library keeps (see the file).
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  # Under full load LeakSanitizer's own exit-time thread walk now and then crashes ("Tracer caught
  # signal 11") in a rendering test that passed: only that failure is run again, and it is named.
  run_suite sanitize "$root/build-sanitize" retry "$@"
fi
