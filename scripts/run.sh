#!/usr/bin/env bash
# Sets up a Debian 12 machine (as root), builds Glyphsmith and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
# Clang, as the test command builds, so that both share the build folder.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_UNITY_BUILD=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
cmake --build build --target glyphsmith
exec ./build/src/glyphsmith "$@"
