#!/usr/bin/env bash
# Starts Glyphsmith on a virtual display, waits past the splash, opens a glyph-art
# document through File > Open, points at a glyph of the glyph map and saves a picture of
# the screen (default docs/screenshot.png). Settings and recovery copies go to folders of
# this run, so the window starts as at a first start.
# Needs xvfb, xauth, xdotool and imagemagick (scripts/setup-debian.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build}
out=$(realpath -m "${1:-docs/screenshot.png}")
document="$root/tests/app/data/showcase.gly"

if [ ! -x "$build/src/glyphsmith" ]; then
  cmake -S . -B "$build" -G Ninja
  cmake --build "$build" --target glyphsmith
fi
mkdir -p "$(dirname "$out")"
XDG_CONFIG_HOME=$(mktemp -d) XDG_DATA_HOME=$(mktemp -d)
export XDG_CONFIG_HOME XDG_DATA_HOME
trap 'rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"' EXIT

xvfb-run -a -s "-screen 0 760x560x24" bash -c '
  set -euo pipefail
  program=$1 document=$2 out=$3
  "$program" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  sleep 4.5                       # the splash stays three seconds
  window=$(xdotool search --sync --onlyvisible --name "^Glyphsmith" | head -n 1)
  xdotool windowmove "$window" 0 0 windowsize "$window" 760 560
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+o
  sleep 1.5
  xdotool type --delay 20 "$document"
  xdotool key Return
  sleep 1.5
  xdotool mousemove 150 8 click 1          # the Window menu
  sleep 0.7
  xdotool key v                            # Tile Vertical
  xdotool mousemove 719 357                # over the euro sign in the glyph map
  sleep 1.5
  import -window root "$out"
' screenshot "$root/$build/src/glyphsmith" "$document" "$out"
echo "screenshot: $out"
