#!/usr/bin/env bash
# Makes the README's pictures of Mirror, Align Lines, Frame Lines, Fit Monospace Art and
# Picture to Glyphs with
# glyphsmith-cli render: the example macros in docs/examples as they are, mirrored, centred
# and right-aligned, framed in each built-in style, and a figlet banner and a cowsay cow as
# printed and fitted, and a photograph beside its glyph art, each pair or row stacked into one
# picture (docs/mirror.png, docs/align.png, docs/frames.png, docs/fit.png, docs/picture.png).
# Needs imagemagick and ukui-wallpapers (scripts/setup-debian.sh installs them).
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

# Picture to Glyphs: a photograph of ukui-wallpapers (CC BY-SA 3.0, the Ubuntu Kylin
# community's contributors), scaled to the art's size, beside its glyph art at 340 pixels.
photo=/usr/share/backgrounds/goldfish.png
"$cli" picture "$photo" > "$work/goldfish.txt"
"$cli" render "$work/goldfish.txt" -o "$work/goldfish-art.png" --scale 2 --margin 0
size=$(identify -format '%wx%h' "$work/goldfish-art.png")
convert "$photo" -resize "$size!" "$work/goldfish-photo.png"
convert "$work/goldfish-photo.png" "$work/goldfish-art.png" +append -bordercolor '#c0c0c0' -border 1 docs/picture.png
echo "docs/mirror.png, docs/align.png, docs/frames.png, docs/fit.png and docs/picture.png written"
