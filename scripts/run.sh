#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it: in a window where a display exists,
# otherwise headless (offscreen rendering). Extra arguments go to the game (see `paring --help`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" normal paring
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found, running headless"
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
  export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
  exec "$root/build/src/paring" --headless "$@"
fi
exec "$root/build/src/paring" "$@"
