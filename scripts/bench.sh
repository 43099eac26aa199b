#!/usr/bin/env bash
# Installs what is missing, builds, and runs the start-up benchmark (welcome.exe against a minimal
# Win32 program of the same shape) in one Wine session on a virtual display.
# Usage: bash scripts/bench.sh [LAUNCHES]   launches of each program, at least 20 (default 25)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# WELCOME_BUILD_DIR (default build/) lets several work trees or people build side by side.
build=${WELCOME_BUILD_DIR:-$root/build}
export WELCOME_BUILD_DIR=$build
bash "$root/scripts/build.sh" bench_startup
xvfb-run -a -s "-screen 0 1024x768x24" \
  bash "$root/scripts/wine-session.sh" wine "$build/bench/bench_startup.exe" "$@"
