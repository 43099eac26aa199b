#!/usr/bin/env bash
# Installs what is missing, builds, and runs the start-up benchmark (welcome.exe against a minimal
# Win32 program of the same shape) in one Wine session on a virtual display: the 32-bit build
# where the kernel runs it, else the 64-bit one (times under qemu-user would measure the
# emulator). First it prints the size of welcome.exe besides its resources, for both builds; after
# start-up, the demo package's driver installation unattended against clicked through; last, how
# long the program's windows take to answer while it prepares from a slow medium.
# Usage: bash scripts/bench.sh [LAUNCHES]   launches of each program, at least 20 (default 25)
set -euo pipefail
source "$(dirname "$0")/arch.sh"
bash "$welcome_root/scripts/setup.sh"
if [ "$(win32_way)" = native ]; then
  arch=win32
  echo "bench: timing the 32-bit build, the program that ships."
else
  arch=win64
  echo "bench: timing the 64-bit build: the 32-bit one runs $(describe_win32_way) here, and its times would measure that."
fi
bash "$welcome_root/scripts/build.sh" package
bash "$welcome_root/scripts/build.sh" --arch "$arch" bench_startup
# The size that ships is the 32-bit program's; the 64-bit one is shown beside it. Debian's Python
# has pefile (setup.sh).
/usr/bin/python3 "$welcome_root/bench/binary_size.py" "$(arch_dir win32)/package/welcome.exe" "$(arch_dir win64)/package/welcome.exe"
virtual_wine_session --arch "$arch" wine "$(arch_dir "$arch")/bench/bench_startup.exe" "$@"
# The demo package's driver installation, unattended against clicked through by the rig.
bash "$welcome_root/scripts/build.sh" --arch "$arch" bench_install >/dev/null
virtual_wine_session --arch "$arch" wine "$(arch_dir "$arch")/bench/bench_install.exe"
# The medium check against sha256sum of the same files, for each build that runs natively here.
timed=(win64)
[ "$arch" = win64 ] || timed=(win32 win64)
for build in "${timed[@]}"; do
  bash "$welcome_root/scripts/build.sh" --arch "$build" bench_medium >/dev/null
  bash "$welcome_root/bench/medium.sh" "$build"
done
# The longest wait for an answer from the program's windows, the medium holding its reads; skipped,
# with the reason, where the machine has no FUSE.
bash "$welcome_root/bench/answers.sh" "$arch" || [ $? -eq 77 ]
