#!/usr/bin/env bash
# Installs every Debian package the project needs (build, run, tests, capture, fuzzing).
# Idempotent: only missing packages are fetched. Called by the README's commands and by .ci/run.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libsdl2-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-dev libegl1-mesa
  libfluidsynth-dev fluid-soundfont-gm
  libfontconfig-dev libfreetype-dev fonts-liberation
  libpng-dev
  ffmpeg sox espeak-ng parallel
  xvfb x11-apps
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
