#!/usr/bin/env bash
# Makes the README's pictures of Mirror, Align Lines, Frame Lines and Fit Monospace Art with
# glyphsmith-cli render: the example macros in docs/examples as they are, mirrored, centred
# and right-aligned, framed in each built-in style, and a figlet banner and a cowsay cow as
# printed and fitted, each pair or row stacked into one picture (docs/mirror.png,
# docs/align.png, docs/frames.png, docs/fit.png).
# Needs imagemagick (scripts/setup-debian.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cli="$build/src/glyphsmith-cli"
if [ ! -x "$cli" ]; then
  cmake -S . -B "$build" -G Ninja
  cmake --build "$build" --target glyphsmith-cli
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

picture() { # TEXT-FILE PNG
  "$cli" render "$1" -o "$2" --scale 2 --margin 12
}
picture docs/examples/rabbit.gly "$work/rabbit.png"
"$cli" effect mirror docs/examples/rabbit.gly > "$work/mirrored.gly"
picture "$work/mirrored.gly" "$work/mirrored.png"
convert "$work/rabbit.png" "$work/mirrored.png" +append -bordercolor '#c0c0c0' -border 1 docs/mirror.png

picture docs/examples/sign.gly "$work/sign.png"
for edge in center right; do
  "$cli" align --"$edge" docs/examples/sign.gly > "$work/$edge.gly"
  picture "$work/$edge.gly" "$work/$edge.png"
done
convert "$work/sign.png" "$work/center.png" "$work/right.png" +append -bordercolor '#c0c0c0' -border 1 \
  docs/align.png

frames=()
for style in $("$cli" frame --list-styles | cut -f1); do
  "$cli" frame --style "$style" --align center docs/examples/sign.gly > "$work/frame-$style.gly"
  picture "$work/frame-$style.gly" "$work/frame-$style.png"
  frames+=("$work/frame-$style.png")
done
convert "${frames[@]}" +append -bordercolor '#c0c0c0' -border 1 docs/frames.png
for art in banner cow; do
  picture "docs/examples/$art.txt" "$work/$art.png"
  "$cli" fit "docs/examples/$art.txt" > "$work/$art-fitted.txt"
  picture "$work/$art-fitted.txt" "$work/$art-fitted.png"
  convert "$work/$art.png" "$work/$art-fitted.png" +append "$work/$art-row.png"
done
convert "$work/banner-row.png" "$work/cow-row.png" -append -bordercolor '#c0c0c0' -border 1 docs/fit.png
echo "docs/mirror.png, docs/align.png, docs/frames.png and docs/fit.png written"
