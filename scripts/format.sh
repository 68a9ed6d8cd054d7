#!/usr/bin/env bash
# Formats the C++ sources with clang-format 14 and the repository's .clang-format.
#   scripts/format.sh           rewrites every file that differs
#   scripts/format.sh --check   changes nothing; lists the files that differ and fails if any do
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
command -v "$format" > /dev/null || { echo "format.sh needs $format (apt-get install clang-format-14)"; exit 2; }
mode=fix
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  *) echo "usage: scripts/format.sh [--check]"; exit 2 ;;
esac

mapfile -t files < <(git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' \
                                      'fuzz/*.h' 'fuzz/*.cpp' 'tools/*.h' 'tools/*.cpp')
if [ "$mode" = fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$format" -i --style=file
  echo "Formatted ${#files[@]} files."
  exit 0
fi
# Each file is checked on its own, in parallel; the names of those that differ come back.
mapfile -t differing < <(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -I{} \
  sh -c "$format --style=file --dry-run --Werror '{}' > /dev/null 2>&1 || echo '{}'" | sort)
if [ ${#differing[@]} -gt 0 ]; then
  printf '%s\n' "${differing[@]}"
  echo "${#differing[@]} of ${#files[@]} files differ from .clang-format; scripts/format.sh rewrites them."
  exit 1
fi
echo "Format: all ${#files[@]} files match .clang-format."
