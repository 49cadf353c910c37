#!/usr/bin/env bash
# Sets up a Debian 12 machine (as root), builds Glyphsmith and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target glyphsmith
exec ./build/src/glyphsmith "$@"
