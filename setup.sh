#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, then configures and builds.
#   ./setup.sh            install, build
#   ./setup.sh --run      install, build, start the game in its window
#   ./setup.sh --test     install, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-quicksand fonts-dejavu-core fonts-noto-color-emoji
  hunspell-id xvfb xauth time
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

JOBS=$(nproc)
# A new build folder uses Ninja (it keeps both cores busy across targets); an existing one keeps
# the generator it was made with.
GENERATOR=()
[ -f build/CMakeCache.txt ] || ! command -v ninja >/dev/null || GENERATOR=(-G Ninja)
# Line tables (-g1) are enough for backtraces and profiles; full debug info costs a third of
# the build. CI sets WG_WERROR=ON so its build fails on any warning; a user's build never does.
cmake -S . -B build "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DWG_GAMES=ON -DWG_WERROR="${WG_WERROR:-OFF}" >/dev/null
cmake --build build -j"$JOBS"

case "${1:-}" in
  --run)  exec ./build/app/wordgames "${@:2}" ;;
  --test) exec bash tools/run_tests.sh ;;
  *) ;;
esac
