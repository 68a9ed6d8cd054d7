#!/usr/bin/env bash
# Installs what Marbletint needs, builds it and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ $# -eq 0 ]; then
  set -- --headless --seconds 1
fi
exec build/marbletint "$@"
