#!/usr/bin/env bash
# The kit needs nothing of the build machine: no path of it in any file, no script but the
# runner's, and every program that tests.txt lists is there.
# Usage: layout_test.sh KIT_DIR SOURCE_DIR BUILD_DIR
set -uo pipefail
source "$(dirname "$0")/../release/check.sh"
kit=$1
[ -f "$kit/run-tests.cmd" ] && [ -f "$kit/runner.exe" ] || fail "no run-tests.cmd and runner.exe in $kit"
for path in "$2" "$3"; do
  found=$(grep -rlF "$path" "$kit") && fail "files of the kit name $path: $found"
done
scripts=$(find "$kit" -type f \( -name '*.sh' -o -name '*.py' -o -name '*.cmake' \))
[ -z "$scripts" ] || fail "scripts the kit cannot run on Windows: $scripts"
[ -n "$(find "$kit/medium" -name '*.iso')" ] || fail "no test medium's image in $kit/medium"
listed=0
while read -r program _; do
  [ -n "$program" ] || continue
  listed=$((listed + 1))
  [ -f "$kit/tests/$program" ] || fail "tests.txt lists $program, which is not in $kit/tests"
done < <(tr -d '\r' <"$kit/tests.txt")
[ $listed -gt 0 ] || fail "tests.txt lists no program"
finish
