#!/usr/bin/env bash
# Makes the installation medium from a build's package, or from the vendor's (scripts/package.sh):
# the CD's tree with welcome.exe signed, its ISO 9660 image with Joliet names, and SHA256SUMS of
# both. The same package, signing settings and SOURCE_DATE_EPOCH (scripts/source_date.sh) give
# the same bytes, but for the time stamp on the signature.
# Usage: medium.sh BUILD_DIR OUT_DIR
# OUT_DIR gets medium/ (the CD's tree), quarlo5-VERSION.iso, unsigned/welcome.exe (the program as
# built, before signing) and SHA256SUMS; it is removed if anything fails. Signing settings:
# scripts/signing.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/signing.sh"
source "$root/scripts/package.sh"
[ $# -eq 2 ] || { echo "usage: medium.sh BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$1
out=$2
version=$(<"$build/version.txt")
SOURCE_DATE_EPOCH=$(bash "$root/scripts/source_date.sh")
export SOURCE_DATE_EPOCH

secrets=$(mktemp -d)
trap 'status=$?; rm -rf "$secrets"; [ $status -eq 0 ] || rm -rf "$out"' EXIT
rm -rf "$out"
# The labels go on the medium whole or not at all: Joliet's holds 16 characters, ISO 9660's only
# A-Z, 0-9 and _.
label=QUARLO5_${version//./_}
if [[ ! $label =~ ^[A-Z0-9_]{1,16}$ ]]; then
  echo "medium: the volume label $label (version $version) does not fit a CD: at most 16 characters, of A-Z, 0-9 and _." >&2
  exit 1
fi
image=quarlo5-$version.iso

package_settings
signing_settings "$secrets"

mkdir -p "$out/unsigned"
lay_out_package "$build/package" "$out/medium"
mv "$out/medium/welcome.exe" "$out/unsigned/welcome.exe"
sign_program "$out/unsigned/welcome.exe" "$out/medium/welcome.exe"

# Joliet names for Windows, kept whole in any locale, and no Rock Ridge, so no owners or modes of
# the build machine go on the medium. xorriso writes the files' data in the order of their paths,
# whatever order the folder lists them in; every date is the sources' time.
xorriso() {
  LC_ALL=C.UTF-8 command xorriso -no_rc -report_about WARNING -outdev "$out/$image" -rockridge off -joliet on \
    -volid "$label" -volset_id "$label" -publisher VELTARA -preparer_id "" -system_id WIN32 \
    -application_id "VELTARA QUARLO-5 USB ADSL MODEM $version" \
    -volume_date all_file_dates "=$SOURCE_DATE_EPOCH" -map "$out/medium" / "$@" 2>&1
}
# An 80-minute CD-R, sold as 700 MB, holds 360000 blocks of 2048 bytes.
blocks=$(xorriso -print_size -rollback_end | sed -n 's/^Image size *: *\([0-9]*\)s$/\1/p')
if [ -z "$blocks" ] || [ "$blocks" -gt 360000 ]; then
  echo "medium: the image would take ${blocks:-an unknown number of} blocks of 2048 bytes; a CD (700 MB) holds 360000." >&2
  exit 1
fi
if ! log=$(xorriso -commit); then
  echo "$log" >&2
  echo "medium: xorriso could not make the image." >&2
  exit 1
fi

(cd "$out" && find "$image" medium unsigned -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum >SHA256SUMS)
