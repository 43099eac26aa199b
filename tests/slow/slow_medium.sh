#!/usr/bin/env bash
# Runs a command with a slow medium mounted: the folder SOURCE mirrored read-only through FUSE by
# the slow_medium program, every read of the files that PATTERNS name held HOLD_MS first: fnmatch's
# patterns on the path below SOURCE, separated by spaces ("fillstage.bat driver/*.inf"). The
# command finds the medium's root and the log of its holds, as Windows paths under Wine's Z:, in
# WELCOME_SLOW_MEDIUM and WELCOME_SLOW_MEDIUM_LOG.
# The medium is unmounted at the end, whatever the command's outcome. Where the machine has no
# FUSE, or refuses the mount, it skips (status 77) and says why.
# Usage: slow_medium.sh SLOW_MEDIUM_PROGRAM SOURCE HOLD_MS PATTERNS COMMAND...
set -uo pipefail
[ $# -ge 5 ] || { echo "usage: slow_medium.sh SLOW_MEDIUM_PROGRAM SOURCE HOLD_MS PATTERNS COMMAND..." >&2; exit 2; }
program=$1 source=$2 hold=$3
read -ra patterns <<<"$4"
shift 4
[ -c /dev/fuse ] || { echo "skipped: this machine has no FUSE (/dev/fuse is missing)"; exit 77; }
[ -d "$source" ] || { echo "slow_medium: no folder $source to mirror" >&2; exit 1; }

work=$(mktemp -d)
medium=$work/medium
mkdir "$medium"
daemon=
unmount() {
  if mountpoint -q "$medium"; then
    # Lazily: a program that the command left still holds files there.
    fusermount3 -u -z "$medium" 2>/dev/null || umount -l "$medium" ||
      echo "slow_medium: could not unmount $medium" >&2
  fi
  if [ -n "$daemon" ] && kill -0 "$daemon" 2>/dev/null; then
    kill "$daemon"
    # A read it holds ends within the hold.
    for _ in $(seq $((hold / 100 + 50))); do kill -0 "$daemon" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$daemon" 2>/dev/null
  fi
  rmdir "$medium" 2>/dev/null
  rm -rf "$work"
}
trap unmount EXIT

"$program" "$source" "$medium" "$hold" "$work/holds.log" "${patterns[@]}" 2>"$work/errors" &
daemon=$!
for _ in $(seq 100); do
  mountpoint -q "$medium" && break
  kill -0 "$daemon" 2>/dev/null || break
  sleep 0.1
done
if ! mountpoint -q "$medium"; then
  status=0
  if kill -0 "$daemon" 2>/dev/null; then kill "$daemon"; fi
  wait "$daemon" || status=$?
  daemon=
  if [ $status -eq 4 ]; then
    echo "skipped: the system refused the FUSE mount: $(tr '\n' ' ' <"$work/errors")"
    exit 77
  fi
  echo "slow_medium: the medium was not mounted (status $status): $(cat "$work/errors")" >&2
  exit 1
fi
echo "slow_medium: $source mounted at $medium, every read of ${patterns[*]} held $hold ms"

windows() { echo "Z:${1//\//\\}"; }
WELCOME_SLOW_MEDIUM=$(windows "$medium/") WELCOME_SLOW_MEDIUM_LOG=$(windows "$work/holds.log") "$@"
status=$?
echo "slow_medium: the reads held:"
sed 's/^/  /' "$work/holds.log" 2>/dev/null
[ ! -s "$work/errors" ] || { echo "slow_medium: the medium said:"; cat "$work/errors"; }
exit $status
