#!/usr/bin/env bash
# Measures the live player's frame times over the whole show: runs the built `tavo` headless
# (SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy) with its real clock and audio thread, has it
# write each frame's time (TAVO_FRAME_TIMES), and prints the start-up to the first frame, the
# median, 99th percentile and worst frame time, and every frame over 16 ms with its demo time.
# Builds nothing. Runs at nice -10 where allowed; the load average is printed before and after,
# since other work on the machine shows in the figures.
# Usage: scripts/frame-times.sh [BUILD_DIR] [--in DIR] [--keep FILE]   (BUILD_DIR: default build)
#   --in DIR    play in DIR, whose files take the place of archive entries (default: an empty
#               folder, so the archive plays as built)
#   --keep FILE keep the raw times: "start-up MS", then "DEMO_TIME MS" per frame
set -euo pipefail

build=build
keep=
in=
while [ $# -gt 0 ]; do
  case $1 in
    --help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --keep) [ $# -ge 2 ] || { echo "frame-times: --keep needs a file" >&2; exit 2; }; keep=$2; shift 2 ;;
    --in) [ $# -ge 2 ] && [ -d "$2" ] || { echo "frame-times: --in needs a folder" >&2; exit 2; }; in=$(realpath "$2"); shift 2 ;;
    -*) echo "frame-times: unknown option $1 (accepted: --in DIR, --keep FILE, --help)" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
tavo=$(realpath -m "$build/bin/tavo")
[ -x "$tavo" ] || { echo "frame-times: $tavo not found (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
times=$work/frame-times.txt
priority=()
nice -n -10 true 2>/dev/null && priority=(nice -n -10)

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
(cd "${in:-$work}" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TAVO_FRAME_TIMES="$times" \
  "${priority[@]}" "$tavo")
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
[ -z "$keep" ] || cp "$times" "$keep"

# The clock moves in whole milliseconds: passes of the loop at the same demo time show the same
# picture (the intro's first bar draws nothing, and headless there is no refresh to wait for),
# so they count as one frame that lasted them all.
frames=$work/frames.txt
grep -v '^[#s]' "$times" | awk '
  $1 != t && NR > 1 { print t, ms }
  $1 != t { t = $1; ms = 0 }
  { ms += $2 }
  END { if (NR) print t, ms }' > "$frames"
passes=$(grep -vc '^[#s]' "$times" || true)

awk '/^start-up/ { printf "start-up to first frame: %.1f ms\n", $2 }' "$times"
sort -g -k2 "$frames" | awk -v passes="$passes" '
  { ms[NR] = $2; sum += $2 }
  END {
    if (NR == 0) { print "no frames"; exit 1 }
    p = int(NR * 0.99 + 0.999); if (p > NR) p = NR
    printf "frames: %d in %.1f s (%.1f frames per second; %d passes of the loop)\n", NR, sum / 1000, NR * 1000 / sum, passes
    printf "median %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n", ms[int((NR + 1) / 2)], ms[p], ms[NR]
  }'
awk '
  $2 > 16 { n++; if (n <= 40) list = list sprintf("  at %.3f s: %.2f ms\n", $1, $2) }
  END {
    printf "frames over 16 ms: %d\n", n
    printf "%s", list
    if (n > 40) printf "  (%d more)\n", n - 40
  }' "$frames"
