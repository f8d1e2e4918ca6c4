#!/usr/bin/env bash
# Renders every screen and overlay of the word-building game to docs/screenshots/wordgame/
# through the headless script mode. Seeded save files show progress, locks, ticks and the
# daily countdown; the drags follow the shipped boards (wg_generate --check keeps them fixed).
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${BIN:-build/app/wordgames}
OUT=${OUT:-docs/screenshots/wordgame}
mkdir -p "$OUT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

completed() {  # category id, first, last
  local out=""
  for i in $(seq "$2" "$3"); do out+="\"$1_$i\","; done
  printf '%s' "$out"
}

seed() {  # data dir, hints, completed ids (with a trailing comma), daily index, next daily date
  mkdir -p "$1"
  local ids="${3%,}"
  printf '{"currentHints":%s,"activeCategory":"","activeLevelIndex":0,"ActiveDailyPuzzleIndex":%s,"NextDailyPuzzleAt":"%s","LevelsToCompleteBeforeAd":3,"savedBoardStates":[],"completedLevels":[%s]}' \
    "$2" "${4:--1}" "${5:-00010101}" "$ids" > "$1/save.dat"
}

run() {  # name, script, hints, completed ids[, daily index, next daily date]; SIZE=WxH for another window
  local data="$work/$1"
  seed "$data" "$3" "$4" "${5:-}" "${6:-}"
  printf 'clock 2026-12-23T20:59:55\nload WordGame\nstep 2\n%s\nquit\n' "$2" |
    "$BIN" --headless --seed 5 --data-dir "$data" ${SIZE:+--size "$SIZE"} --script - > "$work/$1.out" || true
  if grep -q '"ok":false' "$work/$1.out"; then
    echo "screenshots: $1 failed:" >&2
    grep '"ok":false' "$work/$1.out" >&2
    exit 1
  fi
}

S=Canvas/Screens
T=$S/game/screen_content/Board/Tiles/Tile
drag() { local out="drag"; for i in "$@"; do out+=" $T$i"; done; printf '%s' "$out"; }
PROGRESS="$(completed Buah_Buahan 0 14)$(completed Hewan 0 4)$(completed Alam 0 1)"

run main "wait 1
screenshot $OUT/main.png" 3 "$PROGRESS"
run categories "tap $S/main/CategoryButton
wait 1
screenshot $OUT/categories.png" 3 "$PROGRESS"
run category_levels "tap $S/main/CategoryButton
wait 1
tap $S/categories/screen_content/List/Content/Category1
wait 1
screenshot $OUT/category_levels.png" 3 "$PROGRESS"
run game "tap $S/main/CategoryButton
wait 1
tap $S/categories/screen_content/List/Content/Category1
wait 1
tap $S/category_levels/screen_content/List/Content/Level5
wait 1
tap $S/game/screen_content/HintButton
wait 0.4
tap $S/game/screen_content/HintButton
wait 0.4
press 251 1034
move 350 1034
move 444 1034
move 540 1130
move 636 1226
wait 0.2
screenshot $OUT/game.png" 3 "$PROGRESS"
# A window taller than 9:16: the extra room goes above and below the play column.
SIZE=360x990 run game_tall "tap $S/main/ContinueButton
wait 1
screenshot $OUT/game_tall.png" 3 "$PROGRESS"
run game_no_hints "tap $S/main/ContinueButton
wait 1
screenshot $OUT/game_no_hints.png" 0 ""
# The last level of a finished category: the overlay awards a hint.
run complete "tap $S/main/CategoryButton
wait 1
tap $S/categories/screen_content/List/Content/Category0
wait 1
tap $S/category_levels/screen_content/List/Content/Level14
wait 1
$(drag 14 19 24 23 22 21)
wait 0.9
$(drag 18 13 12 6 1 0)
wait 0.9
$(drag 2 3 9 4 8 7 11 17)
wait 0.9
$(drag 5 10 16 15 20)
wait 1.2
screenshot $OUT/complete.png" 3 "$(completed Buah_Buahan 0 13)"
run daily_game "tap $S/main/DailyPuzzleButton
wait 1
screenshot $OUT/daily_game.png" 3 "$PROGRESS"
run daily_countdown "wait 1
screenshot $OUT/daily_countdown.png" 4 "${PROGRESS}\"DailyPuzzle_0\"," 0 20261224
echo "screenshots written to $OUT"
