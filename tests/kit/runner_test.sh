#!/usr/bin/env bash
# The kit's runner on a sample program with a case of each outcome: one line each, the count, the
# status; a case over its time limit is ended; runners sharing a folder run each case once.
# Usage: runner_test.sh RUNNER_EXE SAMPLE_EXE    (inside a Wine session)
set -uo pipefail
source "$(dirname "$0")/../release/check.sh"
kit=$(mktemp -d)
trap 'rm -rf "$kit"' EXIT
mkdir -p "$kit/tests" "$kit/claims"
cp "$1" "$kit/runner.exe"
cp "$2" "$kit/tests/sample_test.exe"
printf 'sample_test.exe 3\r\n' >"$kit/tests.txt"

# With pipefail, the status is the runner's.
output=$(cd "$kit" && "$WINELOADER" runner.exe | tr -d '\r')
status=$?
echo "$output"
[ $status -ne 0 ] || fail "a run with failures ended with 0"
for line in '^PASS Sample\.Passes \(' '^FAIL Sample\.Fails$' 'failed on purpose' \
  '^SKIP Sample\.Skips \(.*skipped on purpose\)$' '^FAIL Sample\.OutlivesItsTime \(over its 3 s\)$' \
  '^PASS Kinds/Numbered\.Passes/0 \(' '^PASS Kinds/Numbered\.Passes/1 \(' '^3 passed, 2 failed, 1 skipped$'; do
  grep -qE "$line" <<<"$output" || fail "no line $line"
done

# Two runners sharing a folder, one after the other: the second finds every case taken.
claims="Z:$(sed 's|/|\\|g' <<<"$kit/claims")"
(cd "$kit" && "$WINELOADER" runner.exe --share "$claims" >/dev/null)
second=$(cd "$kit" && "$WINELOADER" runner.exe --share "$claims" | tr -d '\r') ||
  fail "a sharing runner that ran nothing failed"
grep -qx '0 passed, 0 failed' <<<"$second" || fail "the second sharing runner ran cases again: $second"
expect_eq "cases claimed" 6 "$(find "$kit/claims" -type f | wc -l)"
finish
