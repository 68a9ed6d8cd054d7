#!/usr/bin/env bash
# Installs what Marbletint needs, builds it and starts the game in its window. Extra arguments go
# to the game (for example --headless --seconds 1).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh --game
exec build/marbletint "$@"
