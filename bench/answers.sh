#!/usr/bin/env bash
# How long welcome.exe's windows take to answer while it prepares the installation from a slow
# medium: the test medium's tree (whose welcome.exe reads and hashes every file it lists) mirrored
# through FUSE (tests/slow/slow_medium.sh), with every read of its driver files that PATTERN
# names held HOLD_MS, as an optical drive holds one. bench_answers.exe walks the program from the
# front window through the preparation to the configuration window, sending each of its windows a
# message every 50 ms, and prints the longest wait for an answer. The goal: at most 100 ms. Not a
# test: the goal is for information. Builds what it needs.
# Usage: bash bench/answers.sh ARCH [HOLD_MS [PATTERN]]   (defaults: 3000, driver/*.inf)
set -euo pipefail
source "$(dirname "$0")/../scripts/arch.sh"
[ $# -ge 1 ] || { echo "usage: answers.sh win32|win64 [HOLD_MS [PATTERN]]" >&2; exit 2; }
arch=$1
hold=${2:-3000}
pattern=${3:-driver/*.inf}
bash "$welcome_root/scripts/build.sh" --arch "$arch" bench_answers >/dev/null
dir=$(arch_dir "$arch")
echo "answers ($arch): every read of $pattern on the medium held $hold ms"
virtual_wine_session --arch "$arch" bash "$welcome_root/tests/slow/slow_medium.sh" "$dir/tests/slow/slow_medium" \
  "$dir/medium/tree" "$hold" "$pattern" wine "$dir/bench/bench_answers.exe"
