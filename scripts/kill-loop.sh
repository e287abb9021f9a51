#!/usr/bin/env bash
# Kills the game with SIGKILL again and again while it starts, saves and plays, and checks after
# each kill that the saved progress is whole: the store and its "save" record read, no file was
# moved aside as unreadable, and the stored level is the one the last finished save wrote or the
# one this run was asked to save (never older, never damaged). Not part of the default test run.
# Usage: scripts/kill-loop.sh [rounds, default 30]   (uses build/src/paring; build it first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-30}
binary="$root/build/src/paring"
[ -x "$binary" ] || { echo "kill-loop: build the paring target first ($binary)" >&2; exit 2; }
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} LP_NUM_THREADS=${LP_NUM_THREADS:-2}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
data="$scratch/data"
# A finger cutting down the screen once a second, so the level plays while the run is killed.
python3 - "$scratch/cuts.jsonl" <<'PY'
import json, sys
with open(sys.argv[1], "w") as out:
    for start in range(10, 20000, 60):
        out.write(json.dumps({"frame": start, "finger": 0, "x": 135.0, "y": 150.0, "phase": "began"}) + "\n")
        for i in range(1, 25):
            out.write(json.dumps({"frame": start + i, "finger": 0, "x": 135.0, "y": 150.0 + 12 * i, "phase": "moved"}) + "\n")
        out.write(json.dumps({"frame": start + 25, "finger": 0, "x": 135.0, "y": 450.0, "phase": "ended"}) + "\n")
PY
saved=1 lost=0 damaged=0 newer=0 kept=0 temporaries=0
for round in $(seq 1 "$rounds"); do
  asked=$((round + 1))
  # Half the kills fall around start-up's save (0.1 to 0.3 s in on an idle machine), half during play.
  if [ $((round % 2)) -eq 1 ]; then delay=$(python3 -c "import random; print(round(random.uniform(0.05, 0.45), 3))")
  else delay=$(python3 -c "import random; print(round(random.uniform(0.7, 4.0), 3))"); fi
  "$binary" --headless --frames 100000 --size 270x480 --data-dir "$data" --level "$asked" \
    --replay "$scratch/cuts.jsonl" > "$scratch/run.log" 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  temporaries=$((temporaries + $(find "$data" -maxdepth 1 -name 'prefs.json.*' ! -name '*unreadable*' 2>/dev/null | wc -l)))
  verdict=$(python3 - "$data" "$saved" "$asked" <<'PY'
import json, os, sys
data, before, asked = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
aside = [f for f in os.listdir(data) if "unreadable" in f] if os.path.isdir(data) else []
path = os.path.join(data, "prefs.json")
if aside:
    print("damaged 0 moved aside: " + ",".join(aside)); sys.exit()
if not os.path.exists(path):
    print(("kept %d" % before) if before == 1 else "lost 0"); sys.exit()
try:
    store = json.load(open(path))
    save = json.loads(store["save"]) if "save" in store else None
except Exception as e:
    print("damaged 0 " + type(e).__name__); sys.exit()
if save is None:
    print(("kept %d" % before) if before == 1 else "lost 0"); sys.exit()
if any(k.startswith("save.unreadable") for k in store):
    print("damaged %d kept an unreadable copy" % save["level"]); sys.exit()
level = save["level"]
print(("newer %d" % level) if level == asked else ("kept %d" % level) if level == before else ("lost %d" % level))
PY
)
  set -- $verdict
  case "$1" in
    newer) newer=$((newer + 1)); saved=$2 ;;
    kept) kept=$((kept + 1)) ;;
    lost) lost=$((lost + 1)) ;;
    *) damaged=$((damaged + 1)) ;;
  esac
  printf 'round %2d: killed after %5.3f s, asked level %2d: %s\n' "$round" "$delay" "$asked" "$verdict"
done
echo "kill-loop: $rounds rounds: $newer saved the new level, $kept kept the last saved one, $lost lost progress, $damaged damaged; $temporaries half-written temporaries left behind (removed at the next start)"
[ "$lost" -eq 0 ] && [ "$damaged" -eq 0 ]
