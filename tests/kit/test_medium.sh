#!/usr/bin/env bash
# Makes an installation medium from this build, as a vendor makes one from a small package of their
# own (tests/release/vendor_package.sh: its copy script and driver folder, the demo's user's guide)
# with the welcome.exe that lists that medium: its image, and its tree as the image holds it. The
# tests that run the program from a CD, or from a copy of the medium's files, read them.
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
rm -rf "$5"
mv "$work/medium/medium" "$5"
