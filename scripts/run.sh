#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo package and starts welcome.exe from it.
# With a display it shows the program there; without one it runs it on a virtual display and
# saves screenshots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# WELCOME_BUILD_DIR (default build/) lets several work trees or people build side by side.
build=${WELCOME_BUILD_DIR:-$root/build}
export WELCOME_BUILD_DIR=$build
bash "$root/scripts/build.sh"
package="$build/package"

if [ -n "${DISPLAY:-}" ]; then
  cd "$package"
  exec bash "$root/scripts/wine-session.sh" wine welcome.exe
fi

shots="$build/screenshots"
mkdir -p "$shots"
rm -f "$shots"/*.bmp "$shots"/*.png
xvfb-run -a -s "-screen 0 1024x768x24" bash "$root/scripts/wine-session.sh" \
  bash -c 'wine "$1" "$(winepath -w "$2")" "$(winepath -w "$3")"' tour "$build/tests/tour.exe" "$package" "$shots"
for bmp in "$shots"/*.bmp; do
  convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"
  echo "screenshot: ${bmp%.bmp}.png"
done
