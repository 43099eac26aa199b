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
  fonts-wqy-microhei fonts-ipafont-gothic fonts-nanum
  clang-format
  xorriso osslsigncode openssl
  ccache
  gcc pkg-config libfuse3-dev fuse3
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
updated=0
apt_install() {
  [ $updated = 1 ] || { $sudo apt-get update -qq; updated=1; }
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  apt_install "${missing[@]}"
fi

# Where the kernel runs no 32-bit code, the 32-bit build runs through qemu-user (emulated.sh), at
# version 10 or later: Debian 12's own 7.2 is far too slow and hangs in cmd, so there it comes
# from the backports suite, the one package taken from there. Not qemu-user-binfmt, which would
# hand 32-bit programs to it on the whole machine.
qemu_new_enough() {
  local version
  version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null) && dpkg --compare-versions "$version" ge 1:10
}
install_qemu() {
  local codename candidate sources mirror
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  [ $updated = 1 ] || { $sudo apt-get update -qq || return 1; updated=1; }
  candidate=$(apt-cache policy qemu-user | sed -n 's/^ *Candidate: //p')
  if dpkg --compare-versions "${candidate:-0}" ge 1:10; then
    echo "setup: installing qemu-user" >&2
    apt_install qemu-user
    return
  fi
  echo "setup: installing qemu-user from $codename-backports" >&2
  sources=/etc/apt/sources.list.d/welcome-backports.sources
  if [ ! -f $sources ]; then
    # The mirror that this machine already takes the distribution from.
    mirror=$(apt-get indextargets --format '$(REPO_URI)' "Release: $codename" "Identifier: Packages" | head -n1)
    [ -n "$mirror" ] || { echo "setup: no mirror of $codename is configured" >&2; return 1; }
    printf 'Types: deb\nURIs: %s\nSuites: %s-backports\nComponents: main\n' "$mirror" "$codename" |
      $sudo tee $sources >/dev/null || return 1
    $sudo apt-get update -qq || return 1
  fi
  apt_install "qemu-user/$codename-backports"
}
if { ! /usr/lib/wine/wine --version >/dev/null 2>&1 || [ "${WELCOME_WIN32_WAY:-}" = emulated ]; } && ! qemu_new_enough; then
  # Without it, the 32-bit build is only checked, not run (test.sh says so): no reason to stop.
  install_qemu || echo "setup: qemu-user could not be installed" >&2
fi
