#!/usr/bin/env bash
# Puts the test kit's installation medium (tests/kit/test_medium.sh) into the Wine session's CD-ROM
# drive D: (see scripts/wine-session.sh): its image's files, extracted as a CD reader gives them,
# read-only, and its volume label, which Wine reads from .windows-label when a session starts
# (wine-session.sh puts the medium in before its server starts, so that the drive shows it); or the
# image given.
# Usage: cd_drive.sh BUILD_DIR [IMAGE]    (with WINEPREFIX set)
set -euo pipefail
[ -L "$WINEPREFIX/dosdevices/d:" ] || { echo "cd_drive: the Wine prefix has no drive D:" >&2; exit 1; }
drive=$(readlink -m "$WINEPREFIX/dosdevices/d:")
if [ $# -gt 1 ]; then images=("$2"); else images=("$1"/windows-tests/medium/*.iso); fi
[ -f "${images[0]}" ] || { echo "cd_drive: the build has no test medium in $1/windows-tests/medium" >&2; exit 1; }
[ ! -e "$drive" ] || chmod -R u+w "$drive"
rm -rf "$drive"
xorriso -no_rc -osirrox on -indev "${images[0]}" -extract / "$drive" >/dev/null 2>&1
label=$(xorriso -no_rc -indev "${images[0]}" -pvd_info 2>/dev/null | sed -n 's/^Volume Id *: //p')
[ -n "$label" ] || { echo "cd_drive: ${images[0]} has no volume label" >&2; exit 1; }
echo "$label" >"$drive/.windows-label"
chmod -R a-w "$drive"
