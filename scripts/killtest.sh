#!/usr/bin/env bash
# Kill test: colours a model headless (--autoplay) and kill -9's the game at random moments, again
# and again on one data folder. After every kill the save must load (save.json, or its last good
# copy when the kill fell between the two renames of a save) and hold at least every coloured
# marble the previous kill left: a kill may lose what was not saved yet, never what was.
# usage: scripts/killtest.sh [kills (default 30)] [model (default MyHouse)] [build folder (default build)]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-30}
model=${2:-MyHouse}
game=${3:-build}/marbletint
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The coloured marbles the save holds, or "broken" when neither copy reads as a whole store.
coloured() {
  python3 - "$data" <<'PY'
import json, sys, os
folder = sys.argv[1]
for name in ("save.json", "save.json.bak"):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        continue
    try:
        values = json.load(open(path))["values"]
    except Exception:
        print("broken")
        sys.exit()
    tree = values.get("DataAllModel", {}).get("value", {"DataAll": {}})
    print(sum(len(part["listIdMarblesFillColor"])
              for model in tree["DataAll"].values() for part in model["DataPartTheModel"].values()))
    sys.exit()
print(0)
PY
}

broken=0 lost=0 previous=0 finished=0 early=0 caught=0
for ((k = 1; k <= kills; k++)); do
  # From the second run on, the run counter in the preferences brings an app-open advertisement
  # over the screen, which autoplay does not close: each run starts with fresh preferences.
  rm -f "$data"/prefs.json*
  "$game" --headless --data-dir "$data" --autoplay "$model" > "$data/autoplay.out" 2>&1 &
  pid=$!
  sleep "$(python3 -c 'import random; print(round(random.uniform(3.0, 14.0), 2))')"
  ended=""
  if kill -9 "$pid" 2> /dev/null; then wait "$pid" 2> /dev/null || true; else ended=yes; wait "$pid" || true; fi
  now=$(coloured)
  # The game itself must start on what the kill left, without finding anything damaged.
  "$game" --headless --data-dir "$data" --frames 1 > /dev/null 2>&1 || true
  if [ "$now" = broken ] || grep -q "cannot be loaded\|No good copy" "$data/marbletint.log"; then
    broken=$((broken + 1))
    echo "kill $k: the save is broken"
  elif [ "$now" -lt "$previous" ]; then
    lost=$((lost + previous - now))
    echo "kill $k: $((previous - now)) coloured marbles lost"
  fi
  [ "$now" = broken ] || previous=$now
  [ "$now" = broken ] || [ "$now" -eq 0 ] || caught=$((caught + 1))
  echo "kill $k: $now marbles coloured in the save"
  if [ -n "$ended" ]; then
    # The run ended before its kill: the model is done (start over on a fresh folder) or it stopped.
    summary=$(tail -n 1 "$data/autoplay.out")
    echo "run $k ended by itself: $summary"
    if [[ "$summary" == *'"done":true'* ]]; then finished=$((finished + 1)); else early=$((early + 1)); fi
    find "$data" -mindepth 1 -delete
    previous=0
  fi
done
echo "kills: $kills, broken saves: $broken, coloured marbles lost: $lost, models finished: $finished, runs that stopped early: $early, kills with progress saved: $caught"
if [ "$caught" -eq 0 ]; then
  # A slow build (Debug on a busy machine) may be killed before it saves anything: that proves nothing.
  echo "no kill found a marble saved; try a Release build: scripts/killtest.sh $kills $model build-release"
  exit 1
fi
[ "$broken" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$early" -eq 0 ]
