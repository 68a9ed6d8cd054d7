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
run_tests() { ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"; }
if [ "$dir" = build-asan ]; then
  run_tests -LE desktop
  # The system's GL and sound stack loads and unloads libraries of its own and keeps small
  # allocations in them at exit, which the leak checker cannot attribute. The window tests run
  # with Mesa preloaded and leak checking off; address and undefined-behaviour checks stay on.
  # The whole-game screenshot tests (the screens tour, the framed models) are left to the plain
  # run: their game code runs sanitized in the headless end-to-end and framing tests, and
  # software drawing of whole models under the sanitizer would take minutes.
  LD_PRELOAD=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so \
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:verify_asan_link_order=0 \
    run_tests -L desktop -E "ScreensShot|FinishedView|LastPart"
else
  run_tests
fi
