#!/usr/bin/env bash
# Fails when SDL, OpenGL or Dear ImGui headers are included outside the desktop back end, or a
# layer includes one above it. Only src/platform/desktop talks to the libraries; its own tests and
# benchmark may reach in to check it. The engine sees only itself; the platform layer sees the
# engine and itself, never the game (the game's folders, the program in src/app).
set -euo pipefail
cd "$(dirname "$0")/.."

allowed='^(src/platform/desktop|tests/desktop|bench/desktop)/'
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|GL/[^>"]*|GLES[^>"]*|EGL/[^>"]*|KHR/[^>"]*|epoxy/[^>"]*|[^>"]*imgui[^>"]*)[>"]'
found=$(grep -rnIE "$pattern" --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
          src tests bench fuzz tools | grep -vE "$allowed" || true)
if [ -n "$found" ]; then
  echo "SDL, GL and ImGui belong to src/platform/desktop only; included elsewhere:"
  echo "$found"
  exit 1
fi

game='(util|core|catalogue|view|screens|widgets|audio|ads|services|scenes|app)'
above=$( (grep -rnIE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($game|platform)/" src/engine || true;
          grep -rnIE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$game/" src/platform || true) )
if [ -n "$above" ]; then
  echo "A layer includes one above it (the engine sees only itself, the platform no game code):"
  echo "$above"
  exit 1
fi
echo "Includes: SDL, GL and ImGui appear only in the desktop back end; each layer sees only those below."
