#!/usr/bin/env bash
# A medium from a vendor's own package (WELCOME_PACKAGE_DIR): it holds exactly the package's files,
# under their own names, with the build's welcome.exe and autorun.inf and the demo package's files
# for what the package lacks, said in one line. A package that a CD cannot hold is refused, naming
# what is wrong, and no medium is made.
# Usage: package_test.sh BUILD_DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/release/check.sh"
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1700000000
unset WELCOME_SIGN_CERT WELCOME_SIGN_KEY WELCOME_SIGN_PASSWORD_FILE WELCOME_SIGN_CA WELCOME_SIGN_TEST_TSA \
  WELCOME_SIGN_TIMESTAMP_URL WELCOME_SIGN_TIMESTAMP_CA WELCOME_SIGN_TIMESTAMP_TIMEOUT

# The package, with a name of Joliet's full 64 characters that is not ASCII.
vendor=$work/vendor
bash "$root/tests/release/vendor_package.sh" "$build" "$vendor"
long="Quarlo-5 Treiberhinweise für Windows 2000, XP und Vista (v1).txt"
expect_eq "the long name's length" 64 "${#long}"
echo "notes" >"$vendor/driver/$long"

said=$(WELCOME_PACKAGE_DIR=$vendor bash "$root/scripts/medium.sh" "$build" "$work/out" 2>&1) ||
  fail "medium.sh failed on the vendor's package: $said"
expect_eq "what medium.sh said" \
  "signing: welcome.exe is signed with a test certificate made for this build, not the vendor's: Windows will not trust it.
package: from the demo package, as $vendor has none: handbook.pdf" "$said"
LC_ALL=C.UTF-8 xorriso -no_rc -osirrox on -indev "$work"/out/*.iso -extract / "$work/cd" >/dev/null 2>&1 ||
  fail "the image cannot be read"
expect_eq "files on the medium" "autorun.inf
driver/$long
driver/install.exe
driver/modemport.inf
fillstage.bat
handbook.pdf
readerkit.exe
welcome.exe" "$(cd "$work/cd" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
for file in "driver/$long" driver/install.exe driver/modemport.inf fillstage.bat readerkit.exe; do
  cmp -s "$vendor/$file" "$work/cd/$file" || fail "$file on the medium is not the vendor's"
done
for file in handbook.pdf autorun.inf; do
  cmp -s "$build/package/$file" "$work/cd/$file" || fail "$file on the medium is not the demo package's"
done
osslsigncode remove-signature -in "$work/cd/welcome.exe" -out "$work/stripped.exe" >/dev/null
cmp -s "$work/stripped.exe" "$build/package/welcome.exe" || fail "welcome.exe on the medium is not the build's"

# What a CD cannot hold, or what is not a package: each case changes a copy of the package.
too_long="$(printf 'x%.0s' {1..61}).txt"
for case in \
  "rm -r driver|WELCOME_PACKAGE_DIR=\$dir: no driver\\ folder." \
  "rm driver/*|WELCOME_PACKAGE_DIR=\$dir: driver\\ is empty; it must hold install.exe." \
  "mv driver/install.exe driver/setup.exe|WELCOME_PACKAGE_DIR=\$dir: no install.exe in driver\\." \
  "touch welcome.exe|WELCOME_PACKAGE_DIR=\$dir: welcome.exe is the build's, not the package's: take it out." \
  "touch driver/$too_long|WELCOME_PACKAGE_DIR=\$dir: driver/$too_long: a CD cannot hold this name" \
  "touch 'read:me.txt'|WELCOME_PACKAGE_DIR=\$dir: read:me.txt: a CD cannot hold this name" \
  "touch \$'\\xe9t\\xe9.txt'|a CD cannot hold this name (at most 64 characters, in UTF-8" \
  "touch Fillstage.BAT|WELCOME_PACKAGE_DIR=\$dir: fillstage.bat: two names that differ only in case." \
  "truncate -s 720M handbook.pdf|blocks of 2048 bytes; a CD (700 MB) holds 360000."; do
  dir=$work/case
  rm -rf "$dir" "$work/refused"
  cp -r "$vendor" "$dir"
  (cd "$dir" && eval "${case%%|*}")
  expected=$(eval "echo \"${case#*|}\"")
  output=$(WELCOME_PACKAGE_DIR=$dir bash "$root/scripts/medium.sh" "$build" "$work/refused" 2>&1) &&
    fail "${case%%|*}: not refused"
  grep -qF -- "$expected" <<<"$output" || fail "${case%%|*}: expected \"$expected\", got: $output"
  [ ! -e "$work/refused" ] || fail "${case%%|*}: a medium was made"
done
output=$(WELCOME_PACKAGE_DIR=$work/nothing bash "$root/scripts/medium.sh" "$build" "$work/refused" 2>&1) &&
  fail "a package folder that is not there was not refused"
expect_eq "a package folder that is not there" "package: WELCOME_PACKAGE_DIR=$work/nothing: not a folder." "$output"

finish
