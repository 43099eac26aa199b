#!/usr/bin/env bash
# The medium check's benchmark: a package of 100 MB of files (20 of 5 MB), checked by
# bench_medium.exe as the program checks a medium, against sha256sum of the same files, on this
# machine in one run; each the best of RUNS runs with the files in the page cache. The goal: at
# most 1.5 times sha256sum's time. Not a test: the goal is for information.
# Usage: medium.sh ARCH [RUNS]   (inside scripts/bench.sh, which builds bench_medium)
set -euo pipefail
source "$(dirname "$0")/../scripts/arch.sh"
arch=$1
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/package/driver"
for n in $(seq -w 1 20); do head -c 5000000 /dev/urandom >"$work/package/driver/pack$n.cab"; done
bash "$welcome_root/scripts/catalogue.sh" --list "$work/package" >"$work/list.txt"
# Beside the files, which it does not name.
mv "$work/list.txt" "$work/package/"

files=("$work"/package/driver/*)
sha256sum "${files[@]}" >/dev/null
best=
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  sha256sum "${files[@]}" >/dev/null
  ms=$((($(date +%s%N) - start) / 1000000))
  [ -n "$best" ] && [ "$best" -le "$ms" ] || best=$ms
done

checked=$(cd "$work/package" && virtual_wine_session --arch "$arch" wine "$(arch_dir "$arch")/bench/bench_medium.exe" list.txt "$runs")
echo "$checked" | head -n -1
check=$(echo "$checked" | tail -n 1)
echo "medium check ($arch): $check ms; sha256sum: $best ms, for $(du -sb "$work/package" | cut -f1) bytes"
awk -v a="$check" -v b="$best" 'BEGIN { r = a / (b > 0 ? b : 1); printf "medium check / sha256sum: %.2f x (goal: at most 1.5 x: %s)\n", r, r <= 1.5 ? "met" : "not met" }'
