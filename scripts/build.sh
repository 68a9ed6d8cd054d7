#!/usr/bin/env bash
# Configures and builds Marbletint in build/ (or build-asan/ with --sanitize). Incremental.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debug keeps a clean build short on a small machine (the game's per-frame work is tiny and the
# drawing is the GPU's); benchmarks are measured from a Release build of their own:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-release
dir=build
flags=(-DCMAKE_BUILD_TYPE=Debug -DMT_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DMT_WERROR=ON -DMT_SANITIZE=ON -DMT_BENCH=OFF -DMT_TOOLS=OFF)
fi
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${flags[@]}"
fi
cmake --build "$dir" --parallel "$(nproc)"
