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

run_suite() {
  local kind=$1 dir=$2; shift 2
  echo "== $kind build =="
  bash "$root/scripts/build.sh" "$kind"
  echo "== $kind tests =="
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600 "$@")
}

run_suite normal "$root/build" "$@"
if [ $quick -eq 0 ]; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  # The one leak that is not the game's: a buffer the system's D-Bus library keeps (see the file).
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  # A failed test runs up to twice more: under full load LeakSanitizer's own exit-time thread walk
  # now and then crashes ("Tracer caught signal 11") in a rendering test that passed. A real
  # sanitizer finding is deterministic and fails both runs.
  run_suite sanitize "$root/build-sanitize" --repeat until-pass:3 "$@"
fi
