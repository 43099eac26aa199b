#!/usr/bin/env bash
# The sources' time (scripts/source_date.sh), in a repository of its own: HEAD's there; the time
# of the commit a source archive was made from, even where the archive lies inside a repository
# at another commit; SOURCE_DATE_EPOCH over both; and a clear failure, naming SOURCE_DATE_EPOCH,
# for sources that are neither, or for a date that is no number.
# Usage: source_date_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git() { command git -C "$work/repo" -c user.name=test -c user.email=test@localhost "$@"; }
mkdir -p "$work/repo/scripts" "$work/plain/scripts"
cp "$1/scripts/source_date.sh" "$work/repo/scripts/"
cp "$1/scripts/source_date.sh" "$work/plain/scripts/"
cp "$1/.gitattributes" "$work/repo/"
git init --quiet && git add --all &&
  GIT_COMMITTER_DATE='@1600000000 +0000' git commit --quiet -m first || fail "could not make a repository"
mkdir "$work/repo/archive"
git archive HEAD | tar -xf - -C "$work/repo/archive"
GIT_COMMITTER_DATE='@1700000000 +0000' git commit --quiet --allow-empty -m second

# Each case: the sources, SOURCE_DATE_EPOCH (- for unset), and the date, or "fails".
while read -r sources epoch expected; do
  if [ "$epoch" = - ]; then
    date=$(env -u SOURCE_DATE_EPOCH bash "$work/$sources/scripts/source_date.sh" 2>"$work/error")
  else
    date=$(SOURCE_DATE_EPOCH=$epoch bash "$work/$sources/scripts/source_date.sh" 2>"$work/error")
  fi
  status=$?
  if [ "$expected" = fails ]; then
    [ $status -ne 0 ] || fail "$sources with SOURCE_DATE_EPOCH=$epoch: gave $date, not a failure"
    grep -q SOURCE_DATE_EPOCH "$work/error" || fail "$sources with SOURCE_DATE_EPOCH=$epoch: $(cat "$work/error")"
  else
    expect_eq "$sources with SOURCE_DATE_EPOCH=$epoch" "$expected" "$date"
  fi
done <<'CASES'
repo - 1700000000
repo/archive - 1600000000
plain - fails
plain 1234 1234
repo/archive 1234 1234
repo soon fails
CASES
finish
