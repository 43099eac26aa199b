# Sourced by the other scripts. Two builds of the same sources: win32, the program that ships,
# and win64, which runs where the machine cannot start 32-bit programs. Each has its own build
# folder under $WELCOME_BUILD_DIR (default build/), with its own package and Wine prefix.
welcome_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
welcome_build=${WELCOME_BUILD_DIR:-$welcome_root/build}
export WELCOME_BUILD_DIR=$welcome_build
welcome_archs=(win32 win64)

arch_dir() { echo "$welcome_build/$1"; }

arch_toolchain() {
  case $1 in
    win32) echo "$welcome_root/cmake/mingw-i686.cmake" ;;
    win64) echo "$welcome_root/cmake/mingw-x86_64.cmake" ;;
  esac
}

# Debian's wine wrapper picks the 32-bit loader whenever it is installed, so name the loader.
arch_loader() {
  case $1 in
    win32) echo /usr/lib/wine/wine ;;
    win64) echo /usr/lib/wine/wine64 ;;
  esac
}

# A Wine session (wine-session.sh and its arguments) on a virtual display of its own, of the size
# the windows and screenshots are laid out for: the first free display from $WELCOME_DISPLAY
# (default 99). Sessions started together each start from a number of their own, so that no two
# take the same one.
virtual_wine_session() {
  xvfb-run -a -n "${WELCOME_DISPLAY:-99}" -s "-screen 0 1024x768x24" bash "$welcome_root/scripts/wine-session.sh" "$@"
}

# How this machine runs the 32-bit build, remembered for the commands it starts: "native" where the
# kernel starts 32-bit programs, else "emulated" where scripts/emulated.sh can hand them to
# qemu-user, else "none". WELCOME_WIN32_WAY set beforehand chooses (emulated also runs where the
# kernel could, to try that way).
win32_way() {
  if [ -z "${WELCOME_WIN32_WAY:-}" ]; then
    if /usr/lib/wine/wine --version >/dev/null 2>&1; then
      WELCOME_WIN32_WAY=native
    elif bash "$welcome_root/scripts/emulated.sh" /usr/lib/wine/wine --version >/dev/null 2>&1; then
      WELCOME_WIN32_WAY=emulated
    else
      WELCOME_WIN32_WAY=none
    fi
    export WELCOME_WIN32_WAY
  fi
  echo "$WELCOME_WIN32_WAY"
}

# How the 32-bit build runs here, in words.
describe_win32_way() {
  case $(win32_way) in
    native) echo "natively" ;;
    emulated) echo "through qemu-user ($(/usr/bin/qemu-i386 --version | head -n1))" ;;
    none) echo "nowhere: the kernel runs no 32-bit code, and qemu-user cannot stand in (it needs qemu-i386 version 10 or later, Linux 6.7 or later, and root)" ;;
  esac
}

can_run_win32() { [ "$(win32_way)" != none ]; }

# The build to run here: the one that ships where it can run, else the 64-bit one.
runnable_arch() {
  if can_run_win32; then
    echo win32
  else
    echo "The 32-bit build runs $(describe_win32_way): using the 64-bit build." >&2
    echo win64
  fi
}
