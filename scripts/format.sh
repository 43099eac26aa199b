#!/usr/bin/env bash
# Formats the C and C++ sources with the project's .clang-format, or with --check lists the files
# that are not formatted and exits non-zero.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--check" ]; then
  unformatted=()
  for file in "${sources[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
  done
  [ ${#unformatted[@]} -eq 0 ] && exit 0
  echo "format: not formatted (run bash scripts/format.sh): ${unformatted[*]}"
  exit 1
fi
clang-format -i "${sources[@]}"
