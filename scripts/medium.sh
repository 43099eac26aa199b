#!/usr/bin/env bash
# Makes the installation medium from a build's package: the CD's tree with welcome.exe signed, its
# ISO 9660 image with Joliet names, and SHA256SUMS of both. The same package, signing settings and
# SOURCE_DATE_EPOCH (default: the commit's time) give the same bytes.
# Usage: medium.sh BUILD_DIR OUT_DIR
# OUT_DIR gets medium/ (the CD's tree), quarlo5-VERSION.iso, unsigned/welcome.exe (the program as
# built, before signing) and SHA256SUMS. Signing settings: scripts/signing.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/signing.sh"
[ $# -eq 2 ] || { echo "usage: medium.sh BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$1
out=$2
version=$(<"$build/version.txt")
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}

secrets=$(mktemp -d)
trap 'rm -rf "$secrets"' EXIT
signing_settings "$secrets"

rm -rf "$out"
mkdir -p "$out/unsigned"
# The package as the build laid it out, with the reader's installer where it has one.
cp -r "$build/package" "$out/medium"
mv "$out/medium/welcome.exe" "$out/unsigned/welcome.exe"
sign_program "$out/unsigned/welcome.exe" "$out/medium/welcome.exe"

# Joliet names for Windows, and no Rock Ridge, so no owners or modes of the build machine go on the
# medium. xorriso writes the files' data in the order of their paths, whatever order the folder
# lists them in; every date is the sources' time.
image=quarlo5-$version.iso
label=QUARLO5_${version//./_}
if ! log=$(xorriso -no_rc -report_about WARNING -outdev "$out/$image" \
  -rockridge off -joliet on \
  -volid "$label" -volset_id "$label" -publisher VELTARA -preparer_id "" -system_id WIN32 \
  -application_id "VELTARA QUARLO-5 USB ADSL MODEM $version" \
  -volume_date all_file_dates "=$SOURCE_DATE_EPOCH" \
  -map "$out/medium" / -commit 2>&1); then
  echo "$log" >&2
  echo "medium: xorriso could not make the image." >&2
  exit 1
fi

(cd "$out" && find "$image" medium unsigned -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum >SHA256SUMS)
