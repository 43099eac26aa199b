#!/usr/bin/env bash
# The from-CD test once on the test medium's image with one byte of a file's data changed in the
# image itself (tests/kit/test_medium.sh): the drive gets that image, the test is told which file,
# and the drive gets the whole medium back whatever the outcome.
# Usage: damaged_cd.sh BUILD_DIR CD_TEST    (inside a Wine session)
set -uo pipefail
here=$(dirname "$0")
images=("$1"/windows-tests/medium/damaged/*.iso)
bash "$here/cd_drive.sh" "$1" "${images[0]}" || exit 1
case=FromTheCd.ADiscThatReadsWrongStopsTheInstallationNamingTheFile
output=$(WELCOME_CD_DAMAGED='driver\modemport.inf' wine "$2" --gtest_filter="$case" 2>&1)
status=$?
echo "$output"
# Told which file, the case runs; skipped, it proved nothing.
grep -q "^\[       OK \] $case" <<<"$output" || status=1
bash "$here/cd_drive.sh" "$1" || status=1
exit $status
