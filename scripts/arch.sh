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

# Whether this machine can start 32-bit programs: a kernel without 32-bit support refuses the
# 32-bit loader, whatever is installed.
can_run_win32() { /usr/lib/wine/wine --version >/dev/null 2>&1; }

# The build to run here: the one that ships where it can run, else the 64-bit one.
runnable_arch() {
  if can_run_win32; then
    echo win32
  else
    echo "This machine cannot run 32-bit programs: using the 64-bit build." >&2
    echo win64
  fi
}
