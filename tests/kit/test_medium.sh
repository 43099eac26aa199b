#!/usr/bin/env bash
# Makes the image of an installation medium from this build, as a vendor makes one from a small
# package of their own (tests/release/vendor_package.sh): its copy script and driver folder, the
# demo's user's guide. The tests that run the program from a CD read it.
# Usage: test_medium.sh BUILD_DIR IMAGE
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$root/tests/release/vendor_package.sh" "$1" "$work/vendor"
WELCOME_PACKAGE_DIR=$work/vendor bash "$root/scripts/medium.sh" "$1" "$work/medium" >/dev/null
mkdir -p "$(dirname "$2")"
mv "$work"/medium/*.iso "$2"
