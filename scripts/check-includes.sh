#!/usr/bin/env bash
# Fails when SDL, OpenGL or Dear ImGui headers are included outside the desktop back end.
# Only src/platform/desktop talks to them; its own tests and benchmark may reach in to check it.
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
echo "Includes: SDL, GL and ImGui appear only in the desktop back end."
