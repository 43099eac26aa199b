#!/usr/bin/env bash
# The release: builds the 32-bit program that ships (Release) and makes the installation medium in
# build/release/ (scripts/medium.sh): the CD's tree, its ISO image and SHA256SUMS, welcome.exe
# signed (settings in scripts/signing.sh). It builds a second time, from a copy of the sources in
# another folder, and fails unless both builds give the same bytes.
# Usage: release.sh
set -euo pipefail
source "$(dirname "$0")/arch.sh"
source "$welcome_root/scripts/signing.sh"
bash "$welcome_root/scripts/setup.sh"

commit=$(git -C "$welcome_root" rev-parse --short HEAD)
# Every date in the program's package and on the medium is the commit's.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$welcome_root" log -1 --format=%ct)}
if [ -n "$(git -C "$welcome_root" status --porcelain)" ]; then
  echo "release: the working tree has changes not committed; this release is not the one of $commit."
fi

secrets=$(mktemp -d)
trap 'rm -rf "$secrets"' EXIT
# Made once, so that both builds are signed alike.
signing_settings "$secrets"

# A release compiles everything itself.
export CCACHE_DISABLE=1
build() {
  local source=$1 dir=$2
  rm -rf "$dir"
  if ! { cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-i686.cmake" && nice cmake --build "$dir" --target package; } >"$dir.log" 2>&1; then
    tail -n 20 "$dir.log" >&2
    echo "release: the build in $dir failed (its log: $dir.log)." >&2
    exit 1
  fi
}

release=$welcome_build/release
check=$welcome_build/release-check
echo "release: building $commit in $welcome_build/release-build"
build "$welcome_root" "$welcome_build/release-build"
ctest --test-dir "$welcome_build/release-build/tests/program" --output-on-failure >/dev/null ||
  { echo "release: the program's checks failed (ctest --test-dir $welcome_build/release-build/tests/program)." >&2; exit 1; }
bash "$welcome_root/scripts/medium.sh" "$welcome_build/release-build" "$release"

echo "release: building again from a copy of the sources in $check, to compare"
rm -rf "$check"
mkdir -p "$check/sources"
git -C "$welcome_root" ls-files -z --cached --others --exclude-standard | (cd "$welcome_root" && tar --null -T - -cf -) | tar -xf - -C "$check/sources"
build "$check/sources" "$check/build"
bash "$welcome_root/scripts/medium.sh" "$check/build" "$check/release"
if ! diff "$release/SHA256SUMS" "$check/release/SHA256SUMS" >&2; then
  echo "release: the two builds differ (above, < this build, > the second one)." >&2
  exit 1
fi

verify_program "$release/medium/welcome.exe" >"$release/signature.txt" ||
  { cat "$release/signature.txt" >&2; echo "release: the signature does not verify." >&2; exit 1; }
echo "release: both builds are byte for byte the same; the signature verifies ($release/signature.txt)."
for image in "$release"/*.iso; do
  echo "release: $image ($(stat -c %s "$image") bytes), SHA256SUMS beside it"
done
