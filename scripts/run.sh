#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo package and starts welcome.exe from it:
# the 32-bit program that ships (through qemu-user where the kernel runs no 32-bit code), or the
# 64-bit build where it cannot run at all. With a display it shows the program there; without one
# it walks one installation on a virtual display and saves screenshots.
set -euo pipefail
source "$(dirname "$0")/arch.sh"
bash "$welcome_root/scripts/setup.sh"
win32_way >/dev/null
arch=$(runnable_arch)
bash "$welcome_root/scripts/build.sh" --arch "$arch"
dir=$(arch_dir "$arch")
package="$dir/package"

if [ -n "${DISPLAY:-}" ]; then
  cd "$package"
  exec bash "$welcome_root/scripts/wine-session.sh" --arch "$arch" wine welcome.exe
fi

shots="$welcome_build/screenshots"
mkdir -p "$shots"
rm -f "$shots"/*.bmp "$shots"/*.png
virtual_wine_session --arch "$arch" \
  bash -c 'wine "$1" "$(wine winepath -w "$2")" "$(wine winepath -w "$3")"' tour "$dir/tests/tour.exe" "$package" "$shots"
for bmp in "$shots"/*.bmp; do
  convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"
  echo "screenshot: ${bmp%.bmp}.png"
done
