#!/usr/bin/env bash
# Installs what is missing, then configures and builds both architectures (or the one named by
# --arch): everything, or the targets given.
# Usage: build.sh [--arch win32|win64] [TARGET...]
set -euo pipefail
source "$(dirname "$0")/arch.sh"
archs=("${welcome_archs[@]}")
if [ "${1:-}" = "--arch" ]; then archs=("$2"); shift 2; fi
bash "$welcome_root/scripts/setup.sh"
export CCACHE_BASEDIR=$welcome_root
for arch in "${archs[@]}"; do
  dir=$(arch_dir "$arch")
  # Compiled objects are kept between builds, and between clones wherever they lie, in ccache's
  # own folder (by default ~/.cache/ccache); the release compiles everything itself.
  cmake -S "$welcome_root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$(arch_toolchain "$arch")" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$dir" --target "$@"
  else
    cmake --build "$dir"
  fi
done
