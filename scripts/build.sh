#!/usr/bin/env bash
# Configures and builds Marbletint. Incremental.
#   scripts/build.sh              everything in build/: the game, tests, benchmarks and tools
#   scripts/build.sh --game       only the game program in build/ and the libraries it links
#   scripts/build.sh --sanitize   the tests under AddressSanitizer and UndefinedBehaviorSanitizer,
#                                 and the fuzzers, in build-asan/, built with clang
set -euo pipefail
cd "$(dirname "$0")/.."

# Release with warnings as errors: g++ at -O2 compiles the template-heavy code no slower than at
# -O0, the game plays at full speed, the benchmarks measure optimised code, and the warnings only
# the optimiser finds (g++ 12's flow analysis) are caught by the same build the tests run on.
# Both builds compile their sources in batches (a unity build): the json, fmt and glm templates
# a batch shares are instantiated and optimised once, which halves a clean build's CPU time; an
# edit recompiles the batch of its file.
dir=build
flags=(-DCMAKE_BUILD_TYPE=Release -DMT_WERROR=ON -DCMAKE_UNITY_BUILD=ON)
targets=()
case "${1:-}" in
  "") ;;
  --game) targets=(--target marbletint) ;;
  --sanitize)
    # clang builds the instrumented code in well under half the CPU time g++ takes (its
    # precompiled headers carry the template instantiations). Warnings stay errors in the g++
    # build; this one is there to run the tests under the sanitizers.
    dir=build-asan
    export CC=clang CXX=clang++
    flags=(-DCMAKE_BUILD_TYPE=Debug -DMT_SANITIZE=ON -DMT_FUZZ=ON -DMT_BENCH=OFF -DMT_TOOLS=OFF
           -DCMAKE_UNITY_BUILD=ON)
    ;;
  *) echo "usage: scripts/build.sh [--game | --sanitize]"; exit 2 ;;
esac

# ccache keeps what it compiled inside the build folder: a fresh clone starts cold, a rebuild
# of the same tree (a reconfigure, a branch switched back) takes the objects from the cache.
if command -v ccache > /dev/null; then
  flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_DIR="$PWD/$dir/.ccache"
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  [ "${CXX:-g++}" = clang++ ] || flags+=(-DCMAKE_CXX_FLAGS=-fpch-preprocess)
fi
# Configured every time, so a folder made with other settings takes these; unchanged settings
# rebuild nothing.
cmake -S . -B "$dir" -G Ninja "${flags[@]}" > /dev/null
# One job more than there are cores keeps them busy while a job reads headers or links.
cmake --build "$dir" --parallel "$(( $(nproc) + 1 ))" "${targets[@]}"
