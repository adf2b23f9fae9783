#!/usr/bin/env bash
# Measures a captured soundtrack against the production's mix targets:
#   integrated loudness -16 to -12 LUFS, true peak at most -1 dBFS (ffmpeg's ebur128),
#   no clipped sample, no click, no silent second between the first note and the final chord,
#   the song ending in silence, and the voice 3 to 9 dB above the band from 300 to 3400 Hz
#   while it sings (from the voice and the band rendered apart by songwav, which must add up to
#   the capture: a capture from another build of the song fails that check).
# Usage: scripts/measure-mix.sh CAPTURE.wav [BUILD_DIR]    (BUILD_DIR: default build)
#   e.g. SDL_VIDEODRIVER=offscreen build/bin/tavo-capture --wav out.wav
#        scripts/measure-mix.sh out.wav
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ "$1" = "--help" ]; then
  sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
  [ "${1:-}" = "--help" ] && exit 0 || exit 2
fi
capture=$1
bin=${2:-build}/bin
for tool in songwav mixmeter; do
  [ -x "$bin/$tool" ] || { echo "measure-mix: $bin/$tool not found (build it first)" >&2; exit 1; }
done
command -v ffmpeg >/dev/null || { echo "measure-mix: ffmpeg not found" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # check NAME VALUE TEST (an awk condition on v)
  if awk -v v="$2" "BEGIN { exit !($3) }"; then echo "  ok    $1: $2"; else echo "  FAIL  $1: $2"; fail=1; fi
}

ebur=$(ffmpeg -hide_banner -nostats -i "$capture" -af ebur128=peak=true -f null - 2>&1)
loudness=$(echo "$ebur" | awk '/^ *I:/ { v = $2 } END { print v }')
peak=$(echo "$ebur" | awk '/^ *Peak:/ { v = $2 } END { print v }')

length=$("$bin/mixmeter" "$capture" | awk '/^length:/ { print $2 }')
"$bin/songwav" --end "$length" --solo 15 -o "$work/voice.wav"
"$bin/songwav" --end "$length" --mute 15 -o "$work/band.wav"
report=$("$bin/mixmeter" "$capture" --stems "$work/voice.wav" "$work/band.wav")
echo "$report"
echo "integrated loudness: $loudness LUFS, true peak: $peak dBFS"
echo
echo "targets:"
check "integrated loudness (LUFS, -16 to -12)" "$loudness" "v >= -16 && v <= -12"
check "true peak (dBFS, at most -1)" "$peak" "v <= -1"
check "clipped samples" "$(echo "$report" | awk '/^clipped/ { print $3 }')" "v == 0"
check "clicks" "$(echo "$report" | awk '/^clicks:/ { print $2 }')" "v == 0"
check "longest quiet stretch inside the song (s, under 1)" \
  "$(echo "$report" | awk '/^longest quiet/ { print $6 }')" "v < 1"
check "level of the last 0.5 s (dBFS RMS, under -50)" \
  "$(echo "$report" | awk '/^level of the last/ { print $7 }')" "v < -50"
check "stems rendered by $bin/songwav add up to the capture (residual dB, under -40)" \
  "$(echo "$report" | awk '/^stems against the mix/ { print $6 }')" "v < -40"
check "voice over band while it sings (dB, 3 to 9)" \
  "$(echo "$report" | awk '/^voice over band/ { print $11 + 0 }')" "v >= 3 && v <= 9"
exit $fail
