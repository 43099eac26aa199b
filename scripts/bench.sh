#!/usr/bin/env bash
# Installs what is missing, builds, and runs the start-up benchmark (welcome.exe against a minimal
# Win32 program of the same shape) in one Wine session on a virtual display: the 32-bit build,
# or the 64-bit one where this machine cannot run 32-bit programs. First it prints the size of
# welcome.exe besides its resources, for both builds.
# Usage: bash scripts/bench.sh [LAUNCHES]   launches of each program, at least 20 (default 25)
set -euo pipefail
source "$(dirname "$0")/arch.sh"
arch=$(runnable_arch)
bash "$welcome_root/scripts/build.sh" package
bash "$welcome_root/scripts/build.sh" --arch "$arch" bench_startup
# The size that ships is the 32-bit program's; the 64-bit one is shown beside it. Debian's Python
# has pefile (setup.sh).
/usr/bin/python3 "$welcome_root/bench/binary_size.py" "$(arch_dir win32)/package/welcome.exe" "$(arch_dir win64)/package/welcome.exe"
virtual_wine_session --arch "$arch" wine "$(arch_dir "$arch")/bench/bench_startup.exe" "$@"
# The medium check against sha256sum of the same files.
bash "$welcome_root/scripts/build.sh" --arch "$arch" bench_medium >/dev/null && bash "$welcome_root/bench/medium.sh" "$arch"
