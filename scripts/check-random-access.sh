#!/usr/bin/env bash
# Checks exact random access over the whole show: one capture from the start draws every frame
# (PNG); then captures started at a few dozen times (--start T, a short stretch each) and one
# capture of all those times through --at must write, for each demo time, the same bytes as the
# capture from the start. The start times lie on the frame grid (multiples of 1 / fps) and take
# in the loading screen, both feedback tunnels (their pre-roll), part boundaries and the end.
# Prints the seconds each run took and every frame that differs; exits with 1 on a difference.
# Builds nothing. The capture from the start takes as long as a whole-show capture.
# Usage: scripts/check-random-access.sh [BUILD_DIR] [--fps N] [--size WxH] [--stretch FRAMES]
#   --fps N           frame rate of every capture (default 60)
#   --size WxH        frame size (default 640x480)
#   --stretch FRAMES  frames each started capture writes (default 12)
set -euo pipefail

build=build
fps=60
size=640x480
stretch=12
while [ $# -gt 0 ]; do
  case $1 in
    --help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --fps|--size|--stretch)
      [ $# -ge 2 ] || { echo "check-random-access: $1 needs a value" >&2; exit 2; }
      case $1 in --fps) fps=$2 ;; --size) size=$2 ;; --stretch) stretch=$2 ;; esac
      shift 2 ;;
    -*) echo "check-random-access: unknown option $1 (accepted: --fps, --size, --stretch, --help)" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
capture=$(realpath -m "$build/bin/tavo-capture")
[ -x "$capture" ] || { echo "check-random-access: $capture not found (build it first)" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds, put on the grid below. The interlude's tunnel grabs from 53.85 s to 61.06 s, the
# bridge's from 101.34 s to 115.33 s; the show ends at 166.21 s.
seconds="0.5 1.2 3.4 8 12 16.1 19.5 24 26 30 35 40 44 48 52 53.9 55.3 56 58 60 61 61.6 64 70 76 82
88 94 100 101.4 103 106 110 113 115.3 116.5 120 128 136 144 152 160 165.9 166.1"
frames=$(for s in $seconds; do awk -v s="$s" -v f="$fps" 'BEGIN { printf "%d\n", s * f + 0.5 }'; done)
time_of() { awk -v j="$1" -v f="$fps" 'BEGIN { printf "%.9f", j / f }'; }

timed() {  # LABEL COMMAND...: runs the command quietly, prints the label and its seconds
  local label=$1 began
  shift
  began=$(date +%s.%N)
  "$@" > "$work/log" 2>&1 || { cat "$work/log" >&2; echo "check-random-access: $label failed" >&2; exit 1; }
  printf '%-34s %7.2f s\n' "$label" "$(echo "$(date +%s.%N) - $began" | bc)"
}

differences=0
same() {  # REFERENCE_FRAME FRAME
  cmp -s "$1" "$2" && return 0
  echo "DIFFERENT: $2 (against $1)"
  differences=$((differences + 1))
}
reference() { printf '%s/reference/frame_%06d.png' "$work" "$1"; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
timed "from the start, every frame" "$capture" --fps "$fps" --size "$size" --frames "$work/reference"
for j in $frames; do
  start=$(time_of "$j")
  end=$(time_of $((j + stretch - 1)))
  timed "--start $start" "$capture" --fps "$fps" --size "$size" --start "$start" --end "$end" --frames "$work/$j"
  for f in "$work/$j"/frame_*.png; do
    k=$(basename "$f" .png)
    k=$((10#${k#frame_}))
    same "$(reference $((j + k)))" "$f"
  done
  rm -rf "${work:?}/$j"
done
at=$(for j in $frames; do time_of "$j"; echo; done | paste -sd, -)
timed "--at all of them" "$capture" --fps "$fps" --size "$size" --frames "$work/at" --at "$at"
for j in $frames; do same "$(reference "$j")" "$(printf '%s/at/frame_%06d.png' "$work" "$j")"; done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

count=$(echo "$frames" | wc -w)
if [ "$differences" -gt 0 ]; then
  echo "check-random-access: $differences frames differ"
  exit 1
fi
echo "check-random-access: the same bytes at $count start times ($stretch frames each) and through --at"
