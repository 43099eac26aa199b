#!/usr/bin/env bash
# The release: builds the 32-bit program that ships (Release) and makes the installation medium in
# build/release/ (scripts/medium.sh): the CD's tree, its ISO image and SHA256SUMS, welcome.exe
# signed and time-stamped (settings in scripts/signing.sh), from the demo package or the vendor's
# (scripts/package.sh). It builds a second time, at the same time, from a source archive of the
# same commit (git archive) in another folder, with the archive's own scripts and dates, the way
# anyone builds one (CMake's default generator, every target), and fails unless both builds
# agree: the same program before signing, byte for byte, the same other files on the medium, and
# the same Authenticode digest of the signed program (a time stamp differs from one signing to the
# next, and with it the signed program and the image).
# Usage: release.sh [--fresh-clone]
#   --fresh-clone  makes the release as a vendor would, in a fresh clone of this repository (in
#                  build/release-clone/, with the changes not yet committed), and then moves its
#                  build/release/ here.
set -euo pipefail
source "$(dirname "$0")/arch.sh"

# Copies the files of the working tree that git neither tracks nor ignores into a folder.
copy_untracked() {
  git -C "$welcome_root" ls-files -z --others --exclude-standard | (cd "$welcome_root" && tar --null -T - -cf -) |
    tar -xf - -C "$1"
}

# The commit of the working tree as it is: HEAD, or, where it has changes, a commit of them made
# for the comparison (on no branch, dated as HEAD), so that an archive of it holds these sources.
sources_commit() {
  if [ -z "$(git -C "$welcome_root" status --porcelain)" ]; then
    git -C "$welcome_root" rev-parse HEAD
    return
  fi
  local index tree date
  # An index of its own: the repository's stays as it is.
  index=$(mktemp -d)
  tree=$(export GIT_INDEX_FILE=$index/index && git -C "$welcome_root" read-tree HEAD &&
    git -C "$welcome_root" add --all && git -C "$welcome_root" write-tree)
  rm -rf "$index"
  date="@$(git -C "$welcome_root" log -1 --format=%ct) +0000"
  GIT_AUTHOR_NAME=release GIT_AUTHOR_EMAIL=release@localhost GIT_AUTHOR_DATE=$date GIT_COMMITTER_NAME=release \
    GIT_COMMITTER_EMAIL=release@localhost GIT_COMMITTER_DATE=$date \
    git -C "$welcome_root" commit-tree "$tree" -p HEAD -m "The changes not yet committed, for the release's comparison"
}

if [ "${1:-}" = --fresh-clone ]; then
  clone=$welcome_build/release-clone
  rm -rf "$clone" "$welcome_build/release"
  mkdir -p "$welcome_build"
  git clone --quiet --no-checkout "$welcome_root" "$clone"
  git -C "$clone" checkout --quiet --detach "$(git -C "$welcome_root" rev-parse HEAD)"
  git -C "$welcome_root" diff --binary HEAD | git -C "$clone" apply --allow-empty
  copy_untracked "$clone"
  echo "release: in a fresh clone, $clone"
  env -u WELCOME_BUILD_DIR bash "$clone/scripts/release.sh"
  mv "$clone/build/release" "$welcome_build/release"
  echo "release: moved to $welcome_build/release"
  exit 0
fi

source "$welcome_root/scripts/signing.sh"
source "$welcome_root/scripts/package.sh"
bash "$welcome_root/scripts/setup.sh"

commit=$(git -C "$welcome_root" rev-parse --short HEAD)
# Every date in the program's package and on the medium is the commit's. The second build takes
# its own from its archive, unless it is set here.
date_set=${SOURCE_DATE_EPOCH:+set}
SOURCE_DATE_EPOCH=$(bash "$welcome_root/scripts/source_date.sh")
export SOURCE_DATE_EPOCH
if [ -n "$(git -C "$welcome_root" status --porcelain)" ]; then
  echo "release: the working tree has changes not committed; this release is not the one of $commit."
fi

release=$welcome_build/release
check=$welcome_build/release-check
secrets=$(mktemp -d)
# A failed release leaves no medium behind that could be taken for one.
trap 'status=$?; rm -rf "$secrets"; [ $status -eq 0 ] || rm -rf "$release"' EXIT
# Settings are checked before anything is built; the test certificate is made once, so that both
# builds are signed alike. medium.sh says what there is to say about them.
package_settings
package_dir=${WELCOME_PACKAGE_DIR:+$(cd "$WELCOME_PACKAGE_DIR" && pwd)}
signing_settings "$secrets" >/dev/null

# Usage: build SOURCE_DIR BUILD_DIR ENVIRONMENT CONFIGURE BUILD: the names of arrays holding the
# environment's changes for it ([-u NAME]... [NAME=VALUE]...), and cmake's options to configure
# and to build.
build() {
  local source=$1 dir=$2
  local -n environment=$3 configure=$4 options=$5
  rm -rf "$dir"
  mkdir -p "$dir"
  # welcome.exe lists the medium's files, the vendor's package's where one is given.
  if ! { env "${environment[@]}" cmake -S "$source" -B "$dir" "${configure[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DWELCOME_VERIFY_MEDIUM=ON -DWELCOME_PACKAGE_DIR="$package_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-i686.cmake" &&
    nice env "${environment[@]}" cmake --build "$dir" "${options[@]}"; } >"$dir.log" 2>&1; then
    tail -n 20 "$dir.log" >&2
    echo "release: the build in $dir failed (its log: $dir.log)." >&2
    exit 1
  fi
}

# The signed program's Authenticode digest, as osslsigncode computes it from the file.
digest() {
  verify_program "$1" | sed -n 's/^Calculated message digest *: *//p'
}

echo "release: building $commit in $welcome_build/release-build, and at the same time from a source" \
  "archive of it in $check, to compare"
rm -rf "$check"
mkdir -p "$check/sources"
sources=$(sources_commit)
git -C "$welcome_root" archive "$sources" | tar -xf - -C "$check/sources"
# The program that ships is compiled by this build alone, with Ninja, and only what the medium
# holds.
first_environment=(CCACHE_DISABLE=1)
first_configure=(-G Ninja)
first_options=(--target package)
# The second is built as anyone builds a source archive (CMake's default generator, every target,
# the test kit and its medium too), so that a step that works with Ninja only cannot come back. It
# only checks: what the compiler cache holds for the same preprocessed sources and flags serves
# it, and what it makes must match the first. Its test medium is signed as a test build's is, not
# with the release's settings.
archive_date=()
[ -n "$date_set" ] || archive_date=(-u SOURCE_DATE_EPOCH)
second_environment=("${archive_date[@]}")
for name in $(compgen -e WELCOME_SIGN_); do second_environment+=(-u "$name"); done
second_environment+=(CCACHE_BASEDIR="$check/sources" CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)")
second_configure=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
second_options=()
build "$welcome_root" "$welcome_build/release-build" first_environment first_configure first_options &
first=$!
build "$check/sources" "$check/build" second_environment second_configure second_options &
second=$!
wait $first || { wait $second; exit 1; }
wait $second
ctest --test-dir "$welcome_build/release-build/tests/program" --output-on-failure >/dev/null ||
  { echo "release: the program's checks failed (ctest --test-dir $welcome_build/release-build/tests/program)." >&2; exit 1; }
bash "$welcome_root/scripts/medium.sh" "$welcome_build/release-build" "$release"
env "${archive_date[@]}" bash "$check/sources/scripts/medium.sh" "$check/build" "$check/release" >/dev/null
# A program that checks nothing, or another medium than this one, must not ship.
/usr/bin/python3 "$welcome_root/tests/program/medium_list.py" "$release/unsigned/welcome.exe" "$release/medium" >&2 ||
  { echo "release: welcome.exe does not carry the list of the medium's files (above)." >&2; exit 1; }
stamped='  medium/welcome.exe$\|\.iso$'
if ! diff <(grep -v "$stamped" "$release/SHA256SUMS") <(grep -v "$stamped" "$check/release/SHA256SUMS") >&2; then
  echo "release: the two builds differ (above, < this build, > the second one)." >&2
  exit 1
fi
first=$(digest "$release/medium/welcome.exe")
second=$(digest "$check/release/medium/welcome.exe")
if [ -z "$first" ] || [ "$first" != "$second" ]; then
  echo "release: the two builds' signed programs have different Authenticode digests: [$first], [$second]." >&2
  exit 1
fi

verify_program "$release/medium/welcome.exe" >"$release/signature.txt" ||
  { cat "$release/signature.txt" >&2; echo "release: the signature does not verify." >&2; exit 1; }
if [ "${WELCOME_SIGN_TIMESTAMP_URL:-}" != none ] &&
  ! grep -q '^Timestamp Server Signature verification: ok' "$release/signature.txt"; then
  echo "release: the signature has no time stamp ($release/signature.txt)." >&2
  exit 1
fi
echo "release: both builds agree: the program before signing and every other file on the medium" \
  "byte for byte, the signed program's Authenticode digest; the signature verifies ($release/signature.txt)."
for image in "$release"/*.iso; do
  echo "release: $image ($(stat -c %s "$image") bytes), SHA256SUMS beside it"
done
