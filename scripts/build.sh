#!/usr/bin/env bash
# Installs what is missing, then configures and builds in $WELCOME_BUILD_DIR (default build/):
# everything, or the targets given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WELCOME_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi
