#!/usr/bin/env bash
# Starts the game: in a window when a display is available, otherwise the bot plays one
# round of level 1 headless and what happened is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/release}
shift || true
EXE="$BUILD_DIR/src/app/vardok"
[[ -x "$EXE" ]] || EXE="$BUILD_DIR/vardok"

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$EXE" "$@"
fi

echo "play: no display found; the bot plays one round of level 1 headless instead."
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/prefs"
echo '{"ls_current_level": 0}' > "$WORK/prefs/prefs.json"
"$EXE" --headless --autoplay --bot-rounds 1 --seconds 300 --seed 1 --prefs "$WORK/prefs" --trace "$WORK/trace.jsonl" "$@"
python3 - "$WORK/trace.jsonl" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
start = next((e["t"] for e in events if e["event"] == "state_entered" and e["state"] == "GamePlayState"), None)
if start is None:
    print("play: the round never started")
    sys.exit(1)
end, result = None, "not over"
for e in events:
    if e["t"] >= start and e["event"] == "state_entered" and e["state"] in ("RoundCompletedState", "RoundFailedState"):
        end, result = e["t"], "won" if e["state"] == "RoundCompletedState" else "lost"
        break
stop = end if end is not None else events[-1]["t"]
inside = [e for e in events if start <= e["t"] <= stop]
mine = [e for e in inside if e["event"] == "destroyed" and e.get("destroyer") == "player"]
kills = {v: sum(1 for e in mine if e["victim"] == v) for v in ("prop", "crowd", "enemy")}
player = [e for e in inside if e["event"] == "level_changed" and e["unit"] == "player"]
enemy = [e["level"] for e in inside if e["event"] == "level_changed" and e["unit"] == "enemy"]
ups = [f'{e["level"]} at {e["t"] - start:.1f} s' for e in player if e["level"] >= 1]
print(f"play: level 1 {result} after {stop - start:.1f} s of play")
print(f"play: the player destroyed {kills['prop']} props, {kills['crowd']} crowd units and {kills['enemy']} enemies")
print(f"play: player levels: {', '.join(ups) if ups else 'none'}; highest enemy level {max(enemy, default=0)}")
PY
