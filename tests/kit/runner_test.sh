#!/usr/bin/env bash
# The kit's runner on a sample program with a case of each outcome: one line each, the count, the
# status; a case over its time limit is ended; runners sharing a folder run each case once; a
# program that needs the CD drive runs where D: holds a disc with the label of the kit's image,
# and is skipped, saying why, where the disc there is another. The kit lies in a folder with an
# apostrophe in its name.
# Usage: runner_test.sh RUNNER_EXE SAMPLE_EXE    (inside a Wine session, whose D: holds the test
# medium: tests/release/cd_drive.sh)
set -uo pipefail
source "$(dirname "$0")/../release/check.sh"
kit=$(mktemp -d "${TMPDIR:-/tmp}/kit's.XXXXXX")
trap 'rm -rf "$kit"' EXIT
mkdir -p "$kit/tests" "$kit/claims" "$kit/medium" "$kit/disc"
cp "$1" "$kit/runner.exe"
cp "$2" "$kit/tests/sample_test.exe"
printf 'sample_test.exe 3 cd_drive\r\n' >"$kit/tests.txt"

# The kit's image, as the runner knows the disc by: one labelled as the disc in D:, as Wine's own
# command shows it, then one labelled otherwise.
disc=$("$WINELOADER" cmd /c vol d: | tr -d '\r' | sed -n 's/^Volume in drive d is //p')
[ -n "$disc" ] || fail "D: shows no volume label (its medium is put in before the session starts)"
image() {
  rm -f "$kit"/medium/*
  xorriso -no_rc -outdev "$kit/medium/test.iso" -volid "$1" -joliet on -map "$kit/disc" / >/dev/null 2>&1 ||
    fail "could not make an image labelled $1"
}
image "$disc"

# The case's limit, as the runner stretches it under an emulator.
limit=$((3 * ${WELCOME_TEST_PATIENCE:-1}))
# With pipefail, the status is the runner's.
output=$(cd "$kit" && "$WINELOADER" runner.exe | tr -d '\r')
status=$?
echo "$output"
[ $status -ne 0 ] || fail "a run with failures ended with 0"
for line in '^PASS Sample\.Passes \(' '^FAIL Sample\.Fails$' 'failed on purpose' \
  '^SKIP Sample\.Skips \(.*skipped on purpose\)$' "^FAIL Sample\.OutlivesItsTime \(over its $limit s\)$" \
  '^PASS Kinds/Numbered\.Passes/0 \(' '^PASS Kinds/Numbered\.Passes/1 \(' '^3 passed, 2 failed, 1 skipped$'; do
  grep -qE "$line" <<<"$output" || fail "no line $line"
done

# Another disc in D:, which has an autorun.inf all the same: no case runs from it.
image OTHER_DISC
other=$(cd "$kit" && "$WINELOADER" runner.exe | tr -d '\r')
echo "$other"
grep -qF "SKIP Sample.Passes (no CD drive holds the installation medium (the disc in D:\\ is labelled \"$disc\", not \"OTHER_DISC\" as the kit's medium)" <<<"$other" ||
  fail "a run with another disc in D: did not skip, naming the two labels"
grep -qx '0 passed, 0 failed, 6 skipped' <<<"$other" || fail "a run with another disc in D: ran cases"
image "$disc"

# Two runners sharing a folder, one after the other: the second finds every case taken.
claims="Z:$(sed 's|/|\\|g' <<<"$kit/claims")"
(cd "$kit" && "$WINELOADER" runner.exe --share "$claims" >/dev/null)
second=$(cd "$kit" && "$WINELOADER" runner.exe --share "$claims" | tr -d '\r') ||
  fail "a sharing runner that ran nothing failed"
grep -qx '0 passed, 0 failed' <<<"$second" || fail "the second sharing runner ran cases again: $second"
expect_eq "cases claimed" 6 "$(find "$kit/claims" -type f | wc -l)"
finish
