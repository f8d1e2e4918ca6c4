#!/usr/bin/env bash
# Renders every word-search screen and popup to docs/screenshots/wordsearch/ through the headless
# script mode. A first run starts a puzzle and saves it; the later runs restore it and drag words
# read from the `state` answer.
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${BIN:-build/app/wordgames}
OUT=${OUT:-docs/screenshots/wordsearch}
mkdir -p "$OUT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
M=Canvas/Screens/main/screen_content
G=Canvas/Screens/game/screen_content

run() {  # data dir name, script; prints the answers
  mkdir -p "$work/$1"
  printf 'load WordSearch\nstep 3\n%s\nquit\n' "$2" | "$BIN" --headless --seed 5 --data-dir "$work/$1" --script - > "$work/out" || true
  if grep -q '"ok":false' "$work/out"; then
    echo "screenshots: $1 failed:" >&2
    grep '"ok":false' "$work/out" >&2
    exit 1
  fi
  cat "$work/out"
}

# drag commands for the first N placed words of the last state answer (every other one backwards)
drags() {  # answers file, count
  python3 - "$1" "$2" <<'PY'
import json, sys
state = [json.loads(l)["state"] for l in open(sys.argv[1]) if '"state"' in l][-1]
cell = lambda p: f"{state['gridPath']}/cell_{p[0]}_{p[1]}"
for i, p in enumerate(state["placements"][: int(sys.argv[2])]):
    a, b = (p["end"], p["start"]) if i % 2 else (p["start"], p["end"])
    print(f"drag {cell(a)} {cell(b)}\nstep 2")
PY
}

start() {  # data dir, mode, difficulty, category
  run "$1" "tap $M/modes/mode_$2
tap $M/difficulties/difficulty_$3
tap $M/categories/category_$4
step 3
state
pause" > "$work/$1.state"
}

run fresh "wait 1
screenshot $OUT/main.png" > /dev/null

start plain 0 1 4
run plain "tap $M/continue_item
wait 1
$(drags "$work/plain.state" 4)
wait 1.5
press 540 1000
move 700 1200
step 2
screenshot $OUT/game_plain_dragging.png
release 700 1200
pause" > /dev/null
run plain "wait 1
screenshot $OUT/main_continue.png" > /dev/null

start sequential 1 0 0
run sequential "tap $M/continue_item
wait 1
$(drags "$work/sequential.state" 2)
step 20
screenshot $OUT/game_sequential_sliding.png
wait 2
screenshot $OUT/game_sequential.png" > /dev/null

start timed 2 2 9
run timed "tap $M/continue_item
wait 1
$(drags "$work/timed.state" 3)
wait 1.5
screenshot $OUT/game_timed.png
pause" > /dev/null
run timed "wait 1
screenshot $OUT/main_continue_timed.png
tap $M/continue_item
wait 260
screenshot $OUT/popup_times_up.png" > /dev/null

# no advert due: the new game shows the loading object until its board arrives
start done 0 0 1
sed -i 's/"LevelsToStartBeforeAd":[-0-9]*/"LevelsToStartBeforeAd":5/' "$work/done/save_data.json"
run done "tap $M/continue_item
wait 1
$(drags "$work/done.state" 20)
wait 1
screenshot $OUT/popup_complete.png
tap $G/complete_popup/card/new_game_button
screenshot $OUT/game_loading.png" > /dev/null

# the advert every few puzzles
start advert 0 0 1
run advert "tap $M/continue_item
wait 1
$(drags "$work/advert.state" 20)
wait 1
tap $G/complete_popup/card/new_game_button
step 2
screenshot $OUT/popup_advert.png" > /dev/null

echo "screenshots written to $OUT"
