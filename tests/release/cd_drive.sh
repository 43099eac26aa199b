#!/usr/bin/env bash
# Puts the installation medium made from this build into the Wine session's CD-ROM drive D: (see
# scripts/wine-session.sh): its image's files, extracted as a CD reader gives them, read-only. The
# medium is made as a vendor makes theirs, from a small package of their own
# (tests/release/vendor_package.sh): its copy script and driver folder, the demo's user's guide.
# Usage: cd_drive.sh BUILD_DIR    (inside a Wine session)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
drive=$(readlink "$WINEPREFIX/dosdevices/d:") || { echo "cd_drive: the Wine prefix has no drive D:" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$root/tests/release/vendor_package.sh" "$1" "$work/vendor"
WELCOME_PACKAGE_DIR=$work/vendor bash "$root/scripts/medium.sh" "$1" "$work/medium" >/dev/null
[ ! -e "$drive" ] || chmod -R u+w "$drive"
rm -rf "$drive"
xorriso -no_rc -osirrox on -indev "$work"/medium/*.iso -extract / "$drive" >/dev/null 2>&1
chmod -R a-w "$drive"
