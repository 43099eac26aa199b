#!/usr/bin/env bash
# Installs what is missing, then configures and builds both architectures (or the one named by
# --arch): everything, or the targets given.
# Usage: build.sh [--arch win32|win64] [TARGET...]
set -euo pipefail
source "$(dirname "$0")/arch.sh"
archs=("${welcome_archs[@]}")
if [ "${1:-}" = "--arch" ]; then archs=("$2"); shift 2; fi
bash "$welcome_root/scripts/setup.sh"
for arch in "${archs[@]}"; do
  dir=$(arch_dir "$arch")
  cmake -S "$welcome_root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$(arch_toolchain "$arch")" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$dir" --target "$@"
  else
    cmake --build "$dir"
  fi
done
