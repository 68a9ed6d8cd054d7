#!/usr/bin/env bash
# Builds the .vox reader's fuzzer with clang and runs it for a bounded time (seconds, default 60)
# on a copy of the seed corpus, so new inputs never land in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMT_FUZZ=ON \
    -DMT_DESKTOP=OFF -DMT_BENCH=OFF
fi
cmake --build "$dir" --target vox_fuzzer
corpus=$(mktemp -d)
artifacts=${FUZZ_ARTIFACTS:-$(mktemp -d)}
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/*.vox "$corpus"/
# A crash exits non-zero and leaves the input that caused it in the artifacts folder.
"$dir/fuzz/vox_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -dict=fuzz/vox.dict \
  -artifact_prefix="$artifacts/" "$corpus" > "$artifacts/fuzz.log" 2>&1 || {
  tail -n 40 "$artifacts/fuzz.log"
  echo "fuzzer found a fault; inputs in $artifacts"
  exit 1
}
tail -n 2 "$artifacts/fuzz.log"
