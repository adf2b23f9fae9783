#!/usr/bin/env bash
# Plays the built player full screen on a virtual X display of the given size and checks what
# the screen shows some seconds in: the whole 4:3 picture, scaled and centred, with black bars.
#
#   check-screen.sh [--size WxH] [--after SECONDS] [--keep FILE.png] [BUILD_DIR]
#
# Needs Xvfb and x11-apps (xwd); the grab is read with ffmpeg and measured with python3.
# Exits 0 when the bars are black and the picture fills its centred rectangle, 1 otherwise.
set -euo pipefail

size=1920x1080 after=25 keep="" build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    --after) after="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -*) echo "usage: check-screen.sh [--size WxH] [--after SECONDS] [--keep FILE.png] [BUILD_DIR]" >&2; exit 2 ;;
    *) build="$1"; shift ;;
  esac
done
build="${build:-$(cd "$(dirname "$0")/.." && pwd)/build}"
width=${size%x*} height=${size#*x}

work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
xvfb_pid="" tavo_pid=""
cleanup() {
  [ -n "$tavo_pid" ] && kill "$tavo_pid" 2> /dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 2

(cd "$work" && DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$build/bin/tavo") > "$work/tavo.log" 2>&1 &
tavo_pid=$!
sleep "$after"
kill -0 "$tavo_pid" 2> /dev/null || { echo "check-screen.sh: tavo ended early:" >&2; cat "$work/tavo.log" >&2; exit 1; }
xwd -root -silent -display "$display" > "$work/screen.xwd"
ffmpeg -v error -y -i "$work/screen.xwd" -pix_fmt rgb24 -f rawvideo "$work/screen.rgb"
[ -n "$keep" ] && ffmpeg -v error -y -i "$work/screen.xwd" -pix_fmt rgb24 "$keep"

python3 - "$work/screen.rgb" "$width" "$height" << 'EOF'
import sys
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rgb = open(path, 'rb').read()
# The largest 4:3 rectangle, centred, as the player places it.
if w * 3 >= h * 4:
    ph, pw = h, min(w, (h * 8 + 3) // 6)
else:
    pw, ph = w, min(h, (w * 6 + 4) // 8)
px, top = (w - pw) // 2, h - (h - ph) // 2 - ph
lit = [[False] * w for _ in range(h)]
left, right, upper, lower, bars = w, -1, h, -1, 0
for y in range(h):
    row = rgb[y * w * 3:(y + 1) * w * 3]
    for x in range(w):
        if max(row[x * 3:x * 3 + 3]) > 8:
            if px <= x < px + pw and top <= y < top + ph:
                left, right, upper, lower = min(left, x), max(right, x), min(upper, y), max(lower, y)
            else:
                bars += 1
print(f"screen {w}x{h}: picture {pw}x{ph} at x {px}, y {top} from the top; "
      f"lit from x {left} to {right}, y {upper} to {lower}; {bars} lit pixels in the bars")
fills = right - left + 1 >= pw * 0.95 and lower - upper + 1 >= ph * 0.95
sys.exit(0 if bars == 0 and fills else 1)
EOF
