#!/usr/bin/env bash
# Renders the scrambled-word screens to docs/screenshots/scrambled/ through the headless script mode:
# the level menu (with a few levels opened), a level's start menu, levels in play with the hints
# shown at the start, with the hint button and after it, a sentence level, the solved banner, pause,
# game over and victory. Needs python3 to read the scramble from the script's state.
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${BIN:-build/app/wordgames}
OUT=${OUT:-docs/screenshots/scrambled}
mkdir -p "$OUT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a script on a data folder of its own; the answers land in $work/NAME.out.
run() {  # name, script[, extra options]
  local data="$work/$1"
  mkdir -p "$data"
  if [ -n "${PREFS:-}" ]; then printf '%s' "$PREFS" > "$data/prefs.json"; fi
  printf '%s\nquit\n' "$2" | "$BIN" --headless --seed 5 --data-dir "$data" ${3:-} --script - > "$work/$1.out" || true
  if grep -q '"ok":false' "$work/$1.out"; then
    echo "screenshots: $1 failed:" >&2
    grep '"ok":false' "$work/$1.out" >&2
    exit 1
  fi
}

# The presses that put the tiles of the last state in $work/NAME.out in order.
swaps() {
  python3 - "$work/$1.out" <<'PY'
import json, sys
state = [json.loads(l)["state"] for l in open(sys.argv[1]) if '"state"' in l][-1]
answer, tiles = state["word"], state["tiles"]
row = [t["text"] for t in tiles]
offset = 0
for position in range(len(row)):
    want = next(k for k in range(position, len(row)) if answer.startswith(row[k], offset))
    if want != position:
        for slot in (position, want):
            print(f'press {tiles[slot]["x"]} {tiles[slot]["y"]}\nrelease {tiles[slot]["x"]} {tiles[slot]["y"]}')
        print("wait 0.6")
        row[position], row[want] = row[want], row[position]
    offset += len(row[position])
PY
}

OPENED='{"CS_Game1HighScore":100,"CS_Game2HighScore":100,"CS_Game3HighScore":50,"CS_Game4HighScore":100}'
PREFS=$OPENED run level_menu "load CS_LevelMenu
wait 1
screenshot $OUT/level_menu.png"

# A level's opening: loaded, its start menu closed, the tiles in.
opened() { printf 'load CS_Game%s\nstep 3\ntap StartCanvas/Card/StartButton\nwait 1' "$1"; }

START="load CS_Game1
step 3"
run start_menu "$START
screenshot $OUT/start_menu.png"

PLAY=$(opened 1)
run play_hints_at_start "$PLAY
tap Canvas/LettersGrid/Letter(Clone)
wait 0.3
screenshot $OUT/play_hints_at_start.png"
run play_hint_button "$(opened 9)
screenshot $OUT/play_hint_button.png"
run play_hint_revealed "$(opened 9)
tap Canvas/HintCard/ButtonHint
wait 0.5
screenshot $OUT/play_hint_revealed.png"
run play_sentence "$(opened 33)
screenshot $OUT/play_sentence.png"
run play_phrase "$(opened 47)
tap Canvas/HintCard/ButtonHint
wait 0.5
screenshot $OUT/play_phrase.png"

run pause "$PLAY
key Cancel
step 3
screenshot $OUT/pause.png"

run peek "$PLAY
state"
SOLVE="$PLAY
$(swaps peek)
wait 0.8"
run solved "$SOLVE
screenshot $OUT/solved.png"
run game_over "$SOLVE
wait 20
screenshot $OUT/game_over.png"

# Victory follows when a level has no word left to ask: a level 1 whose words are all empty.
assets="$work/assets"
mkdir -p "$assets/scrambled"
printf '{"levels":[{"level":1,"words":[{"word":"","textHint":""}]}]}' > "$assets/scrambled/levels.json"
run victory "$START
tap StartCanvas/Card/StartButton
wait 2
screenshot $OUT/victory.png" "--assets $assets --scene CS_LevelMenu"

ls "$OUT"
