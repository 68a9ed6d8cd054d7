#!/usr/bin/env bash
# Installs what Marbletint needs, builds it and runs the whole test suite through ctest.
# With --sanitize the suite is built and run under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
dir=build
[ "${1:-}" = "--sanitize" ] && dir=build-asan
# The window tests draw offscreen and play into the dummy sound driver: no display, no sound card.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/.ci/lsan.supp
export MT_SOURCE_DIR=$PWD
# One test more than there are cores: several wait on the clock or the disk (flushes, killed
# children, sound played in real time), and the spare slot keeps the cores busy meanwhile.
run_tests() { ctest --test-dir "$dir" --output-on-failure --parallel "$(( $(nproc) + 1 ))" --timeout 600 "$@"; }
if [ "$dir" = build-asan ]; then
  # The whole-game screenshot tests (the screens tour, the framed models) are left to the plain
  # run: their game code runs sanitized in the headless end-to-end and framing tests, and
  # software drawing of whole models under the sanitizer would take minutes.
  # The filter acts inside the shards; the pattern on the names, when each case is its own entry.
  GTEST_FILTER='-ScreensShotTest.*:Models/FinishedView.*:Models/LastPart.*' \
    run_tests -E "^(ScreensShotTest|Models/FinishedView|Models/LastPart)\."
else
  run_tests
fi
