#!/usr/bin/env bash
# Installs the Debian packages that the build, the run, the tests and the release need, for both
# architectures (the i386 ones install even where 32-bit programs cannot run). Quick when all is
# there.
set -euo pipefail

packages=(
  cmake ninja-build
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 fonts-wine fonts-liberation libxrender1:i386
  xvfb xauth x11-utils imagemagick
  googletest libz-mingw-w64-dev
  groff ghostscript
  python3 python3-pefile fonts-dejavu-core fonts-urw-base35
  clang-format
  xorriso osslsigncode openssl
  ccache
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
