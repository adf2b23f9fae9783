#!/usr/bin/env bash
# Builds everything and runs the tests, headless; then runs each fuzzer briefly when clang is there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGDE_BUILD_TESTS=ON -DGDE_BUILD_BENCH=ON
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"

if command -v clang++ >/dev/null && [ -n "$(ls fuzz/*.cmake 2>/dev/null)" ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGDE_BUILD_FUZZ=ON -DGDE_BUILD_TESTS=OFF \
    -DGDE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fuzzers=$(grep -ho 'gde_add_fuzzer([a-z_]*' fuzz/*.cmake | cut -d'(' -f2)
  cmake --build build-fuzz -j "$(nproc)" --target $fuzzers
  for name in $fuzzers; do
    echo "fuzzing $name for 30 s"
    "build-fuzz/fuzz/$name" -max_total_time=30 -rss_limit_mb=2048 2>&1 | tail -n 2
  done
fi
