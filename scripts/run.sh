#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo package and starts welcome.exe from it:
# the 32-bit program that ships (through qemu-user where the kernel runs no 32-bit code), or the
# 64-bit build where it cannot run at all. With a display it shows the program there; without one
# it walks one installation on a virtual display and saves screenshots, at 100 % and 200 %, and a
# contact sheet of them.
# run.sh [LANGUAGE...]: in those languages (what /lang takes: de, zh-TW, qps-ploc; "all": the
# eleven and the pseudo-language), a contact sheet each; with a display, in the first.
set -euo pipefail
source "$(dirname "$0")/arch.sh"
bash "$welcome_root/scripts/setup.sh"
win32_way >/dev/null
arch=$(runnable_arch)
bash "$welcome_root/scripts/build.sh" --arch "$arch"
dir=$(arch_dir "$arch")
package="$dir/package"

languages=("$@")
[ ${#languages[@]} -gt 0 ] || languages=(en)
[ "${languages[*]}" != all ] || languages=(zh-CN zh-TW nl en fr de it ja ko pt es qps-ploc)

if [ -n "${DISPLAY:-}" ]; then
  cd "$package"
  exec bash "$welcome_root/scripts/wine-session.sh" --arch "$arch" wine welcome.exe "/lang=${languages[0]}"
fi

shots="$welcome_build/screenshots"
rm -rf "$shots"
for dpi in 96 192; do
  for language in "${languages[@]}"; do mkdir -p "$shots/$language/$dpi"; done
  # One session for each scale, which Wine reads when it starts; every language walked in it.
  WELCOME_DPI=$dpi virtual_wine_session --arch "$arch" bash -c '
    tour=$1 package=$(wine winepath -w "$2") shots=$3 dpi=$4
    shift 4
    for language; do
      wine "$tour" "$package" "$(wine winepath -w "$shots/$language/$dpi")" "/lang=$language" >/dev/null ||
        echo "run: the walk in $language at $dpi dpi did not end as it should" >&2
    done' tour "$dir/tests/tour.exe" "$package" "$shots" "$dpi" "${languages[@]}"
done
for language in "${languages[@]}"; do
  for bmp in "$shots/$language"/*/*.bmp; do convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"; done
  # Each window at 100 % beside itself at 200 %, one walk's windows below each other.
  pairs=()
  for png in "$shots/$language"/96/*.png; do pairs+=("$png" "$shots/$language/192/${png##*/}"); done
  montage "${pairs[@]}" -tile 2x -geometry +8+8 \
    -pointsize 12 -background '#DDDDDD' "$shots/sheet-$language.png" 2>/dev/null ||
    { ls "$shots/$language"/*/*.png; continue; }
  echo "contact sheet: $shots/sheet-$language.png"
done
