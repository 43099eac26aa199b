#!/usr/bin/env bash
# Prints the sources' time, which every date that the build and the release write takes (seconds
# since 1970): SOURCE_DATE_EPOCH where it is set; else, in a source archive (git archive), the time
# of the commit it was made from, which git writes below (.gitattributes: export-subst); else the
# time of HEAD, where these sources are a repository's work tree. Fails with a message otherwise.
# Usage: source_date.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
archived='$Format:%ct$'
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  date=$SOURCE_DATE_EPOCH
elif [[ $archived =~ ^[0-9]+$ ]]; then
  date=$archived
# Not the time of a repository that merely holds these sources somewhere inside it.
elif [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  date=$(git -C "$root" log -1 --format=%ct)
else
  echo "source_date: $root is neither a git work tree nor a source archive made by git archive:" \
    "set SOURCE_DATE_EPOCH to the sources' time (seconds since 1970)." >&2
  exit 1
fi
[[ $date =~ ^[0-9]+$ ]] || { echo "source_date: SOURCE_DATE_EPOCH is \"$date\", not a number of seconds since 1970." >&2; exit 1; }
echo "$date"
