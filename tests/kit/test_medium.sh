#!/usr/bin/env bash
# Makes an installation medium from this build, as a vendor makes one from a small package of their
# own (tests/release/vendor_package.sh: its copy script and driver folder, the demo's user's guide)
# with the welcome.exe that lists that medium: its image, and its tree as the image holds it. The
# tests that run the program from a CD, or from a copy of the medium's files, read them. Beside the
# image, in damaged/, the same image with one byte of driver\modemport.inf's data changed, as a
# disc that reads wrong gives it.
# Usage: test_medium.sh BUILD_DIR PROGRAM VENDOR_PACKAGE IMAGE TREE
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -eq 5 ] || { echo "usage: test_medium.sh BUILD_DIR PROGRAM VENDOR_PACKAGE IMAGE TREE" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The build as medium.sh reads it, with this medium's program.
mkdir -p "$work/build"
cp -r "$1/package" "$work/build/package"
cp "$2" "$work/build/package/welcome.exe"
cp "$1/version.txt" "$work/build/"
WELCOME_PACKAGE_DIR=$3 bash "$root/scripts/medium.sh" "$work/build" "$work/medium" >/dev/null
mkdir -p "$(dirname "$4")"
mv "$work"/medium/*.iso "$4"
damaged=$(dirname "$4")/damaged/$(basename "$4")
mkdir -p "$(dirname "$damaged")"
cp "$4" "$damaged"
block=$(xorriso -no_rc -indev "$damaged" -find /driver/modemport.inf -exec report_lba 2>/dev/null |
  sed -n 's/^File data lba: *0 *, *\([0-9]*\) *,.*/\1/p')
[ -n "$block" ] || { echo "test_medium: driver/modemport.inf is not on the image" >&2; exit 1; }
# Its 31st byte, a letter, in the other case.
/usr/bin/python3 -c 'import sys
with open(sys.argv[1], "r+b") as image:
    image.seek(int(sys.argv[2]) * 2048 + 30)
    byte = image.read(1)[0]
    image.seek(-1, 1)
    image.write(bytes([byte ^ 0x20]))' "$damaged" "$block"
rm -rf "$5"
mkdir -p "$(dirname "$5")"
mv "$work/medium/medium" "$5"
