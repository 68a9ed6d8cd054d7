#!/usr/bin/env bash
# Builds the fuzzers of the outside-file readers (in the sanitizer build) and runs each on a copy of its seed
# corpus (so new inputs never land in the repository), sharing a total budget of fuzzing seconds
# (default 120) evenly between them; as many run side by side as there are cores.
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-120}
dir=build-asan
# target:seed folder:dictionary
targets=(
  "vox_fuzzer:fuzz/corpus:fuzz/vox.dict"
  "save_store_fuzzer:fuzz/corpus/save:fuzz/json.dict"
  "prefs_store_fuzzer:fuzz/corpus/prefs:fuzz/json.dict"
  "config_fuzzer:fuzz/corpus/config:fuzz/json.dict"
  "script_fuzzer:fuzz/corpus/script:fuzz/json.dict"
)
seconds=$(( budget / ${#targets[@]} ))
[ "$seconds" -ge 1 ] || seconds=1
# The fuzzers are part of the sanitizer build: built there with the tests, or here if need be.
scripts/build.sh --sanitize > /dev/null
artifacts=${FUZZ_ARTIFACTS:-$(mktemp -d)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One fuzzer on its corpus; a crash exits non-zero and leaves the input that caused it in the
# artifacts folder.
run_fuzzer() {
  local name=$1 seeds=$2 dict=$3
  local corpus="$work/$name" log="$artifacts/$name.log"
  mkdir -p "$corpus"
  find "$seeds" -maxdepth 1 -type f -exec cp {} "$corpus"/ \;
  if "$dir/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -dict="$dict" \
    -artifact_prefix="$artifacts/$name-" "$corpus" > "$log" 2>&1; then
    echo "$name: $(grep -E '^Done [0-9]+ runs' "$log" || tail -n 1 "$log")"
  else
    tail -n 40 "$log"
    echo "$name found a fault; inputs in $artifacts"
    return 1
  fi
}
failed=0
running=0
for t in "${targets[@]}"; do
  IFS=: read -r name seeds dict <<< "$t"
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_fuzzer "$name" "$seeds" "$dict" &
  running=$((running + 1))
done
for _ in $(seq "$running"); do wait -n || failed=1; done
exit "$failed"
