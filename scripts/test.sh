#!/usr/bin/env bash
# Builds everything and runs the tests, headless. The full run (what CI runs) then builds the
# tests a second time with AddressSanitizer and UndefinedBehaviorSanitizer and runs them and a
# short capture of the production, and fuzzes each target briefly when clang is there.
#   bash scripts/test.sh           the full run
#   bash scripts/test.sh --quick   build and run the tests only
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  --help) sed -n '2,6s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "usage: bash scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

fuzz_seconds=20
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Each stage prints a heading with the time so far, and the summary lists what each one took.
stage_name="" stage_start=$SECONDS summary=""
stage() {
  [ -n "$stage_name" ] && summary+="$(printf '%5d s  %s' $((SECONDS - stage_start)) "$stage_name")"$'\n'
  stage_name="$1" stage_start=$SECONDS
  [ -n "$1" ] && printf '\n=== %s (at %d s)\n' "$1" "$SECONDS"
  return 0
}
finish() {
  stage ""
  printf '\n=== done in %d s\n%s' "$SECONDS" "$summary"
}

stage "installing missing packages"
bash scripts/install-deps.sh

stage "building (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGDE_BUILD_TESTS=ON -DGDE_BUILD_BENCH=ON
cmake --build build -j "$jobs"

stage "running the tests"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
if [ "$quick" = 1 ]; then
  finish
  exit 0
fi

# A sanitizer finding fails the run: errors halt with a failing exit code, leaks are checked at
# exit, and only Mesa's driver is exempt from the leak check (scripts/lsan.supp).
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:exitcode=99
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=99
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

stage "building the tests with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGDE_SANITIZE=ON \
  -DGDE_BUILD_TESTS=ON -DGDE_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"

stage "running the tests under the sanitizers"
ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"

stage "capturing the production under the sanitizers"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build-asan/bin/tavo-capture --frames "$scratch/frames" --fps 10 --end 5 --wav "$scratch/tavo.wav"
if command -v ffmpeg >/dev/null; then
  build-asan/bin/tavo-capture --video "$scratch/tavo.mp4" --end 2 --fps 30 --size 320x240
fi

if ! command -v clang++ >/dev/null || [ -z "$(ls fuzz/*.cmake 2>/dev/null)" ]; then
  echo "clang++ not found: no fuzzing"
  finish
  exit 0
fi

stage "building the fuzz targets (build-fuzz/)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGDE_BUILD_FUZZ=ON -DGDE_BUILD_TESTS=OFF \
  -DGDE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
fuzzers=$(grep -ho 'gde_add_fuzzer([a-z_]*' fuzz/*.cmake | cut -d'(' -f2 | sort)
cmake --build build-fuzz -j "$jobs" --target $fuzzers

stage "fuzzing each target for $fuzz_seconds s"
# Songs with long instruments exceed the usual 4,096-byte inputs.
declare -A fuzz_options=([song_loader_fuzzer]="-max_len=16384")
artifacts=$PWD/build-fuzz/artifacts
mkdir -p "$artifacts"
for name in $fuzzers; do
  # The fuzzer grows its corpus: it works on a copy, so the repository's seeds stay as they are.
  corpus="$scratch/corpus/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  log="$scratch/$name.log"
  echo "fuzzing $name"
  if ! "build-fuzz/fuzz/$name" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts/$name-" ${fuzz_options[$name]:-} "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name found a fault; the input is in $artifacts" >&2
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || tail -n 1 "$log"
done
finish
