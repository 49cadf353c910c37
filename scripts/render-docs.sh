#!/usr/bin/env bash
# Re-makes the three pictures of the README with glyphsmith-cli render: decorated lines from
# the generator, a macro under the Flame effect and the same macro flipped. No display is
# needed. Usage: scripts/render-docs.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${BUILD_DIR:-build}}
cli=$build/src/glyphsmith-cli
macro=tests/app/data/showcase.gly

if [ ! -x "$cli" ]; then
  cmake -S . -B "$build" -G Ninja
  cmake --build "$build" --target glyphsmith-cli
fi
mkdir -p docs

"$cli" generate --count 4 --seed 20261212 |
  "$cli" render - -o docs/render-generated.png --scale 2 --foreground '#f0d080' --background '#202850' --margin 12
"$cli" effect flame "$macro" |
  "$cli" render - -o docs/render-flame.png --scale 2 --foreground '#c03010' --background '#fff8e8' --margin 12
"$cli" effect flip "$macro" |
  "$cli" render - -o docs/render-flip.png --scale 2 --margin 12
echo "docs/render-generated.png docs/render-flame.png docs/render-flip.png"
