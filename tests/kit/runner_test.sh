#!/usr/bin/env bash
# The kit's runner on a sample program with a case of each outcome: one line each, the count, the
# status; a case over its time limit is ended; runners sharing a folder run each case once; a
# program that needs the CD drive runs where D: holds the kit's medium (the same welcome.exe as the
# kit's medium\tree\), and is skipped, saying why, where the disc there is another. The kit lies in
# a folder with an apostrophe in its name.
# Usage: runner_test.sh RUNNER_EXE SAMPLE_EXE    (inside a Wine session, whose D: holds the test
# medium: tests/release/cd_drive.sh)
set -uo pipefail
source "$(dirname "$0")/../release/check.sh"
kit=$(mktemp -d "${TMPDIR:-/tmp}/kit's.XXXXXX")
trap 'rm -rf "$kit"' EXIT
mkdir -p "$kit/tests" "$kit/claims" "$kit/medium/tree"
cp "$1" "$kit/runner.exe"
cp "$2" "$kit/tests/sample_test.exe"
printf 'sample_test.exe 3 cd_drive\r\n' >"$kit/tests.txt"
# The kit's image, to mount where no drive holds the medium (on Windows only), and its tree as the
# disc in D: holds it, then as another medium's.
touch "$kit/medium/test.iso"
disc=$(readlink -m "$WINEPREFIX/dosdevices/d:")
[ -f "$disc/welcome.exe" ] || fail "D: holds no welcome.exe (its medium is put in before the session starts)"
cp "$disc/welcome.exe" "$kit/medium/tree/"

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

# Where no drive holds the kit's medium no case runs, and each skip says why: another medium in D:
# (with a welcome.exe and an autorun.inf all the same), or a drive with nothing to read.
skips() { # REASON [NAME=VALUE]...: the runner's environment
  local reason=$1 output
  shift
  output=$(cd "$kit" && env "$@" "$WINELOADER" runner.exe | tr -d '\r')
  echo "$output"
  grep -qF "SKIP Sample.Passes (no CD drive holds the installation medium ($reason" <<<"$output" ||
    fail "no skip saying: $reason"
  grep -qx '0 passed, 0 failed, 6 skipped' <<<"$output" || fail "cases ran where: $reason"
}
printf 'x' >>"$kit/medium/tree/welcome.exe"
skips "the disc in D:\\ is another medium: its welcome.exe is not the kit's medium\\tree\\welcome.exe)"
cp "$disc/welcome.exe" "$kit/medium/tree/"
skips "Q:\\ holds no disc that can be read (error " WELCOME_CD_DRIVE=Q:

# Two runners sharing a folder, one after the other: the second finds every case taken.
claims="Z:$(sed 's|/|\\|g' <<<"$kit/claims")"
(cd "$kit" && "$WINELOADER" runner.exe --share "$claims" >/dev/null)
second=$(cd "$kit" && "$WINELOADER" runner.exe --share "$claims" | tr -d '\r') ||
  fail "a sharing runner that ran nothing failed"
grep -qx '0 passed, 0 failed' <<<"$second" || fail "the second sharing runner ran cases again: $second"
expect_eq "cases claimed" 6 "$(find "$kit/claims" -type f | wc -l)"
finish
