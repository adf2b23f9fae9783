#!/usr/bin/env bash
# Checks that the folders form a stack: each folder includes only its own headers and those of
# the folders below it. The order is the one list of the layers (the README's map draws it);
# folders on one line are siblings and may not include each other.
#   bash scripts/check-layers.sh    prints every include that reaches up or sideways; exit 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."

LAYERS=(
  "core"                      # ground: reports, byte reading, random, spline, frame-time log
  "pak"                       # the archive and disk files
  "synthesis"                 # oscillators, envelopes, filters, module chains
  "speech"                    # the singing voice
  "music"                     # instruments, player, sound output
  "timeline"                  # parts, parameters, the dispatcher, the demo clock
  "model"                     # 3D objects read from bytes
  "platform"                  # SDL, FluidSynth, fonts, ffmpeg
  "render textures"           # drawing the 3D scene; textures and screen grabs
  "scenes"                    # the scene functions and the 3D scene host
  "output"                    # files written only when complete, PNG, WAV, frame read-back
  "app"                       # the player's shell
  "capture tools"             # the programs
)
# Folders that may use fewer than all the folders below them.
declare -A ONLY=([model]="core")
# Tests, benchmarks and fuzzers stand on top of everything and share their support code.
TOP="bench fuzz tests"

rank_of() {
  local i
  for i in "${!LAYERS[@]}"; do
    for f in ${LAYERS[$i]}; do [ "$f" = "$1" ] && { echo "$i"; return; }; done
  done
  for f in $TOP; do [ "$f" = "$1" ] && { echo "${#LAYERS[@]}"; return; }; done
  echo -1
}

bad=0
for i in "${!LAYERS[@]}"; do
  for folder in ${LAYERS[$i]}; do
    [ -d "$folder" ] || continue
    while IFS= read -r line; do
      file=${line%%:*}
      used=$(sed -E 's/.*#include "([a-z_0-9]+)\/.*/\1/' <<<"$line")
      [ "$used" = "$folder" ] && continue
      r=$(rank_of "$used")
      [ "$r" -lt 0 ] && continue  # not a layer (a test's own support folder, a build file)
      if [ "$r" -ge "$i" ]; then
        echo "$file includes $used/, which is not below $folder/"
        bad=1
      elif [ -n "${ONLY[$folder]:-}" ] && ! grep -qw "$used" <<<"${ONLY[$folder]}"; then
        echo "$file includes $used/; $folder/ may use only ${ONLY[$folder]}/"
        bad=1
      fi
    done < <(grep -rEn --include='*.h' --include='*.cpp' '^#include "[a-z_0-9]+/' "$folder" || true)
  done
done
exit $bad
