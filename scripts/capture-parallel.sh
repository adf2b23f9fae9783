#!/usr/bin/env bash
# Captures a range of the show in segments that render at the same time, on this machine or on
# several, and joins them into what one tavo-capture run of the whole range writes.
#
#   capture-parallel.sh --jobs N [--sshlogin LOGINS] [--segment SECONDS]
#                       [--video OUT.mp4] [--frames DIR] [--wav OUT.wav]
#                       [tavo-capture options: --start, --end, --fps, --size ...]
#
# The range is cut into segments on frame boundaries; each renders with its own
# `tavo-capture --start --end` through GNU parallel (--jobs at a time on each machine of
# --sshlogin, which takes parallel's own list: "host1,4/host2,:" ...). The soundtrack renders
# once, here; the segments' videos are joined with ffmpeg's concat demuxer without re-encoding
# (each begins with a key frame, all with the same encoder settings) and the sound is put beside
# them. PNG frames are renumbered into DIR as one capture numbers them. Remote machines need the
# build at the same path as here (or TAVO_CAPTURE naming it there) and the same data.
#
# Environment: TAVO_CAPTURE (the capture program; default build/bin/tavo-capture beside this
# script's folder).
set -euo pipefail

usage() {
  sed -n '5,7p' "$0" | sed 's/^# \{0,1\}//' >&2
  [ -n "${1:-}" ] && echo "capture-parallel.sh: $1" >&2
  exit 2
}

here="$(cd "$(dirname "$0")/.." && pwd)"
capture="${TAVO_CAPTURE:-$here/build/bin/tavo-capture}"
jobs="" sshlogin="" segment="" video="" frames="" wav=""
range=()   # --start, --end, --fps: they decide the frames
passed=()  # everything else goes to every segment as it is
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs | --sshlogin | --segment | --video | --frames | --wav | --start | --end | --fps | --size)
      [ $# -ge 2 ] || usage "$1 needs a value" ;;&
    --jobs) jobs="$2"; shift 2 ;;
    --sshlogin) sshlogin="$2"; shift 2 ;;
    --segment) segment="$2"; shift 2 ;;
    --video) video="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --wav) wav="$2"; shift 2 ;;
    --start | --end | --fps) range+=("$1" "$2"); shift 2 ;;
    --size) passed+=("$1" "$2"); shift 2 ;;
    --at) usage "--at is for one capture: segments take whole ranges" ;;
    -h | --help) usage ;;
    *) usage "unknown option $1" ;;
  esac
done
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || usage "--jobs takes a number of segments rendered at once (per machine)"
[ -n "$video" ] || [ -n "$frames" ] || usage "name an output: --video OUT.mp4 and/or --frames DIR"
# Checked here as the capture checks it, before the segments start (the plan run has no video).
for ((i = 0; i < ${#passed[@]}; i += 2)); do
  if [ "${passed[i]}" = --size ] && [ -n "$video" ] && [[ "${passed[i + 1]}" =~ ^[0-9]*[13579]x|[13579]$ ]]; then
    usage "--video needs an even width and height"
  fi
done
[ -z "$segment" ] || awk -v s="$segment" 'BEGIN { exit !(s + 0 > 0) }' || usage "--segment takes seconds above 0"
command -v parallel > /dev/null || { echo "capture-parallel.sh: GNU parallel is not installed (scripts/install-deps.sh)" >&2; exit 1; }
[ -x "$capture" ] || { echo "capture-parallel.sh: no capture program at $capture (build first, or set TAVO_CAPTURE)" >&2; exit 1; }

# The work folder lies beside the first output, so that the results move into place.
anchor="${video:-$frames}"
work="$(mktemp -d "$(dirname "$anchor")/.capture-parallel.XXXXXX")"
work="$(cd "$work" && pwd)"
trap 'rm -rf "$work"' EXIT
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }

# The frame plan of the whole range (and, for a video, its soundtrack, rendered once).
sound=""
[ -n "$video" ] && sound="$work/sound.wav"
[ -n "$wav" ] && sound="$(absolute "$wav")"
plan_args=(--plan "${range[@]}" "${passed[@]}")
[ -n "$sound" ] && plan_args+=(--wav "$sound")
"$capture" "${plan_args[@]}" > "$work/plan.log" || { cat "$work/plan.log" >&2; exit 1; }
read -r start end fps frame_count < <(awk '/^tavo-capture: plan:/ { print $4, $6, $8, $10 }' "$work/plan.log")
[ -n "${frame_count:-}" ] || { echo "capture-parallel.sh: $capture printed no frame plan" >&2; exit 1; }

# Segments of whole frames: one a job unless --segment says otherwise, never a single frame
# (a capture always writes at least its first frame and the one that reaches its end).
per_segment=$(awk -v n="$frame_count" -v j="$jobs" -v s="$segment" -v f="$fps" \
  'BEGIN { l = s != "" ? int(s * f + 0.5) : int((n + j - 1) / j); print (l < 2 ? 2 : l) }')
# Segment i holds frames a..b-1 and ends a quarter frame before its last frame's time, so that
# frame is the one that reaches the end whatever the rounding.
awk -v n="$frame_count" -v l="$per_segment" -v s="$start" -v f="$fps" 'BEGIN {
  for (a = 0; a < n; a = b) {
    b = a + l; if (n - b < 2) b = n
    printf "%04d %.17g %.17g %d %.17g\n", i++, s + a / f, s + (b - 1 - 0.25) / f, a, (b - a) / f
  }
}' > "$work/segments.txt"
segments=$(wc -l < "$work/segments.txt")

# Here the segments run in this working directory, whose files take precedence over the
# archive as they do for one capture; on other machines in a folder of their own, from which
# parallel brings the results back into the work folder.
out="$work/" run_in="$PWD" remote=()
if [ -n "$sshlogin" ]; then
  out="" run_in="$work"
  remote=(--sshlogin "$sshlogin" --workdir ... --cleanup)
  [ -n "$video" ] && remote+=(--return "seg_{1}.mp4")
  [ -n "$frames" ] && remote+=(--return "frames_{1}")
fi
segment_args=(--fps "$fps" "${passed[@]}")
[ -n "$video" ] && segment_args+=(--video "${out}seg_{1}.mp4" --no-sound)
[ -n "$frames" ] && segment_args+=(--frames "${out}frames_{1}")
echo "capture-parallel.sh: $frame_count frames from $start s in $segments segments of up to $per_segment frames, $jobs at a time" >&2
began=$SECONDS
(cd "$run_in" && parallel --will-cite --jobs "$jobs" "${remote[@]}" --colsep ' ' --halt now,fail=1 \
  "$capture" --start {2} --end {3} "${segment_args[@]}" :::: "$work/segments.txt") > "$work/segments.log" 2>&1 || {
  echo "capture-parallel.sh: a segment failed:" >&2
  cat "$work/segments.log" >&2
  exit 1
}

if [ -n "$frames" ]; then
  mkdir -p "$frames"
  while read -r index _ _ first _; do
    for png in "$work/frames_$index"/frame_*.png; do
      k=${png##*frame_}
      k=$((10#${k%.png}))
      mv "$png" "$(printf '%s/frame_%06d.png' "$frames" $((first + k)))"
    done
  done < "$work/segments.txt"
fi

if [ -n "$video" ]; then
  # Each segment's exact length: its file rounds its duration to milliseconds, which the join
  # would otherwise add up between the segments' frames.
  {
    echo "ffconcat version 1.0"
    while read -r index _ _ _ length; do printf "file 'seg_%s.mp4'\nduration %s\n" "$index" "$length"; done \
      < "$work/segments.txt"
  } > "$work/segments.ffconcat"
  # Same sound settings as one capture's video.
  ffmpeg -v error -y -f concat -safe 0 -i "$work/segments.ffconcat" -i "$sound" -map 0:v -map 1:a -c:v copy \
    -c:a aac -b:a 192k -movflags +faststart -f mp4 "$work/joined.mp4"
  mv "$work/joined.mp4" "$video"
fi
echo "capture-parallel.sh: wrote ${video:+$video }${frames:+$frames/ }($frame_count frames) in $((SECONDS - began)) s of rendering" >&2
