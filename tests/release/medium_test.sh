#!/usr/bin/env bash
# The installation medium (scripts/medium.sh) made twice from the same package, laid out in another
# order, with other file times and at another time: the same image, and the same list of its files
# (scripts/catalogue.sh), byte for byte (signed without a time stamp, which differs from one
# signing to the next). What is on it, its labels and its sums; a version whose label a CD cannot
# hold whole is refused.
# Usage: medium_test.sh BUILD_DIR VERSION
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/release/check.sh"
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1700000000 WELCOME_SIGN_TIMESTAMP_URL=none
unset WELCOME_PACKAGE_DIR
source "$root/scripts/signing.sh"
make_test_certificate "$work"

bash "$root/scripts/medium.sh" "$build" "$work/first" >/dev/null || fail "medium.sh failed"
image=quarlo5-$version.iso
first=$work/first/$image

# The same package copied file by file in reverse order, newer, under a stricter umask.
mkdir -p "$work/copy/package"
cp "$build/version.txt" "$work/copy/"
(cd "$build/package" && find . -type d | sort | (umask 077 && xargs -I{} mkdir -p "$work/copy/package/{}"))
(cd "$build/package" && find . -type f | sort -r | while read -r file; do
  cp "$file" "$work/copy/package/$file"
  chmod 600 "$work/copy/package/$file"
done)
touch -d "2030-01-01" "$work/copy/package"/* "$work/copy/package/driver"/*
sleep 1
bash "$root/scripts/medium.sh" "$work/copy" "$work/second" >/dev/null || fail "medium.sh failed on the copy"
cmp -s "$first" "$work/second/$image" || fail "the two images differ"
cmp -s "$work/first/SHA256SUMS" "$work/second/SHA256SUMS" || fail "the two SHA256SUMS differ"
# So does the list of the medium's files that the program carries.
cmp -s <(bash "$root/scripts/catalogue.sh" --list "$build/package") \
  <(bash "$root/scripts/catalogue.sh" --list "$work/copy/package") || fail "the two lists of the medium's files differ"

# The image holds the package as built, with welcome.exe signed; extracted as a CD reader sees it.
xorriso -no_rc -osirrox on -indev "$first" -extract / "$work/cd" >/dev/null 2>&1 || fail "the image cannot be read"
diff -r --exclude welcome.exe "$build/package" "$work/cd" >&2 || fail "the image's files differ from the package"
osslsigncode remove-signature -in "$work/cd/welcome.exe" -out "$work/stripped.exe" >/dev/null
cmp -s "$work/stripped.exe" "$build/package/welcome.exe" || fail "welcome.exe without its signature is not the program as built"
verify_program "$work/cd/welcome.exe" >/dev/null || fail "welcome.exe on the image is not signed"

# Every file on the image and the image itself, each with its sum.
(cd "$work/first" && sha256sum --check --strict --quiet SHA256SUMS) || fail "SHA256SUMS does not check"
listed=$(sed -n 's|^[0-9a-f]\{64\}  medium/||p' "$work/first/SHA256SUMS")
on_image=$(cd "$work/cd" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expect_eq "files in SHA256SUMS" "$on_image" "$listed"
grep -q "^$(sha256sum <"$first" | cut -c1-64)  $image\$" "$work/first/SHA256SUMS" || fail "SHA256SUMS has no line for the image"
grep -q "^$(sha256sum <"$build/package/welcome.exe" | cut -c1-64)  unsigned/welcome.exe\$" "$work/first/SHA256SUMS" ||
  fail "SHA256SUMS has no line for the program before signing"

# The labels carry the version, and the image's dates are SOURCE_DATE_EPOCH's.
pvd=$(xorriso -no_rc -indev "$first" -pvd_info 2>/dev/null)
expect_eq "volume id" "Volume Id    : QUARLO5_${version//./_}" "$(grep '^Volume Id' <<<"$pvd")"
expect_eq "creation time" "Creation Time: 2023111422132000" "$(grep '^Creation Time' <<<"$pvd")"
expect_eq "autorun.inf" $'[autorun]\r\nopen=welcome.exe\r\nicon=welcome.exe,0\r\nlabel=Veltara Quarlo-5 '"$version"$'\r' \
  "$(cat "$work/cd/autorun.inf")"

# Joliet's label holds 16 characters, ISO 9660's only A-Z, 0-9 and _: cut or changed, it would not
# say the version.
for case in "10.10.10|QUARLO5_10_10_10" "10.100.10|" "1.10.2-rc1|"; do
  version=${case%%|*}
  echo "$version" >"$work/copy/version.txt"
  output=$(bash "$root/scripts/medium.sh" "$work/copy" "$work/labelled" 2>&1)
  if [ -n "${case#*|}" ]; then
    pvd=$(xorriso -no_rc -indev "$work/labelled/quarlo5-$version.iso" -pvd_info 2>/dev/null)
    expect_eq "volume id for $version" "Volume Id    : ${case#*|}" "$(grep '^Volume Id' <<<"$pvd")"
  else
    expect_eq "refusal for $version" "medium: the volume label QUARLO5_${version//./_} (version $version) does not fit a CD: at most 16 characters, of A-Z, 0-9 and _." "$output"
    [ ! -e "$work/labelled" ] || fail "a medium was made for version $version"
  fi
done

finish
