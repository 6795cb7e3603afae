#!/usr/bin/env bash
# Starts the game: in a window when a display is available, otherwise a short headless run
# whose trace is summarised on the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/release}
shift || true
EXE="$BUILD_DIR/src/app/vardok"
[[ -x "$EXE" ]] || EXE="$BUILD_DIR/vardok"

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$EXE" "$@"
fi

echo "play: no display found; running the game headless for 10 s instead."
TRACE=$(mktemp --suffix=.jsonl)
"$EXE" --headless --seconds 10 --seed 1 --trace "$TRACE" --prefs "$BUILD_DIR/prefs" "$@"
echo "play: what happened (trace $TRACE):"
python3 - "$TRACE" <<'PY' 2>/dev/null || cat "$TRACE"
import collections, json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
counts = collections.Counter(e["event"] for e in events)
for e in events:
    if e["event"] in ("scene_loaded", "state_entered", "level_spawned", "screen_shown", "analytics"):
        extra = {k: v for k, v in e.items() if k not in ("t", "frame", "event")}
        print(f'  {e["t"]:8.3f}s  {e["event"]:<14} {extra}')
print("  totals:", dict(counts))
PY
