#!/usr/bin/env bash
# Installs what Marbletint needs, builds it and runs the whole test suite through ctest.
# With --sanitize the suite is built and run under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
dir=build
[ "${1:-}" = "--sanitize" ] && dir=build-asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/.ci/lsan.supp
export MT_SOURCE_DIR=$PWD
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 600
