#!/usr/bin/env bash
# How long welcome.exe's windows take to answer while it prepares the installation from a slow
# medium: the test medium's tree (whose welcome.exe checks the files it lists) mirrored through
# FUSE (tests/slow/slow_medium.sh), with every read of the files that PATTERNS name held HOLD_MS,
# as an optical drive holds one. bench_answers.exe walks the program through the preparation, from
# the click on PPPoA to the configuration window, sending each of its windows a message every
# 50 ms, and prints the longest wait for an answer. The goal: at most 100 ms. Not a test: the goal
# is for information. Builds what it needs.
# Usage: bash bench/answers.sh ARCH [HOLD_MS [PATTERNS]]
#   defaults: 3000, "fillstage.bat driver/*.inf" (fnmatch's patterns below the medium's root,
#   separated by spaces)
set -euo pipefail
source "$(dirname "$0")/../scripts/arch.sh"
[ $# -ge 1 ] || { echo "usage: answers.sh win32|win64 [HOLD_MS [PATTERNS]]" >&2; exit 2; }
arch=$1
hold=${2:-3000}
patterns=${3:-fillstage.bat driver/*.inf}
bash "$welcome_root/scripts/build.sh" --arch "$arch" bench_answers >/dev/null
dir=$(arch_dir "$arch")
echo "answers ($arch): every read of $patterns on the medium held $hold ms"
virtual_wine_session --arch "$arch" bash "$welcome_root/tests/slow/slow_medium.sh" "$dir/tests/slow/slow_medium" \
  "$dir/medium/tree" "$hold" "$patterns" wine "$dir/bench/bench_answers.exe"
