#!/usr/bin/env bash
# Renders every hub screen and popup to docs/screenshots/ through the headless script mode.
# A save with the first category finished makes the ticks, locks and progress visible.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BIN:-build/app/wordgames}
OUT=${OUT:-docs/screenshots}
mkdir -p "$OUT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seed_save() {  # data dir, level starts before the next advert, coins
  mkdir -p "$1"
  local levels=""
  for i in $(seq -w 1 14); do
    levels+="{\"id\":\"rumahku-rumah-0$i\",\"data\":{\"completed\":true}},"
  done
  printf '{"save":{"levels":[%s],"coins":%s,"game_points":120,"num_levels_till_ad_shown":%s}}' "${levels%,}" "$3" "$2" > "$1/save.json"
}

run() {  # name, script[, level starts before the next advert[, coins]]
  local data="$work/$1"
  seed_save "$data" "${3:-2}" "${4:-735}"
  printf '%s\nquit\n' "$2" | "$BIN" --headless --seed 5 --data-dir "$data" --script - > "$work/$1.out" || true
  if grep -q '"ok":false' "$work/$1.out"; then
    echo "screenshots: $1 failed:" >&2
    grep '"ok":false' "$work/$1.out" >&2
    exit 1
  fi
}

S=Canvas/Screens
run main "wait 1
screenshot $OUT/main.png"
run pack "tap $S/main/PacksButton
wait 1
screenshot $OUT/pack.png"
run level "tap $S/main/PacksButton
wait 1
tap $S/pack/Scroll/Content/PackItem(Clone)/Categories/CategoryItem(Clone)
wait 1
screenshot $OUT/level.png"
run game "tap $S/main/PlayButton
wait 1
screenshot $OUT/game.png"
run sample_ad "wait 1
tap $S/main/PlayButton
wait 1.5
screenshot $OUT/sample_ad.png" 0
run settings "tap $S/main/Buttons/SettingsButton
wait 1
screenshot $OUT/settings.png"
run no_ad "tap Canvas/TopBar/StoreButton
wait 1
screenshot $OUT/no_ad.png"
run not_enough_coins "tap $S/main/PlayButton
wait 1
tap $S/game/HintButton
wait 1
screenshot $OUT/not_enough_coins.png" 2 5
# Multi-letter hints finish the level on their own.
run level_complete "tap $S/main/PlayButton
wait 1
tap $S/game/MultiHintButton
wait 0.5
tap $S/game/MultiHintButton
wait 0.5
tap $S/game/MultiHintButton
wait 3
screenshot $OUT/level_complete.png"
run reward_ad_granted "wait 1.5
tap Canvas/TopBar/StoreButton
wait 5.5
tap SampleAd/Card/Close
wait 1
screenshot $OUT/reward_ad_granted.png"
echo "screenshots written to $OUT"
