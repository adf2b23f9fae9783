#!/usr/bin/env bash
# Builds the engine and plays the production. With a display, `tavo` plays full screen; without
# one, the production is captured to build/tavo.mp4 (and its frames can be looked at with tavo-capture).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGDE_BUILD_TESTS=OFF -DGDE_BUILD_BENCH=OFF
cmake --build build -j "$(nproc)" --target tavo tavo-capture
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  (cd build && ./bin/tavo)
else
  echo "No display: capturing the production to $(pwd)/build/tavo.mp4"
  SDL_VIDEODRIVER=offscreen ./build/bin/tavo-capture --video build/tavo.mp4
fi
