#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# WELCOME_BUILD_DIR (default build/) lets several work trees or people build side by side.
build=${WELCOME_BUILD_DIR:-$root/build}
export WELCOME_BUILD_DIR=$build
bash "$root/scripts/build.sh"
xvfb-run -a -s "-screen 0 1024x768x24" \
  bash "$root/scripts/wine-session.sh" --fresh ctest --test-dir "$build" --output-on-failure
