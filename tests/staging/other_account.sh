#!/usr/bin/env bash
# A staging folder that another account's installation left, as Wine shows it: Wine keeps two Unix
# users apart by their files' modes, so a second Unix user, with a prefix of its own on the same
# drive C:, may not open the folder that this user's program made (mode 750). Runs the staging
# test's case for it as that user. Needs root, to add the user; elsewhere it skips.
# Usage: other_account.sh STAGING_TEST_EXE    (inside a Wine session)
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "skipped: only root can add the second user this needs"; exit 77; }
user=welcome-other
id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"

drive_c=$(readlink -f "$WINEPREFIX/dosdevices/c:")
staging="$drive_c/dsl_tmp"
home=$(mktemp -d)
trap 'rm -rf "$home" "$staging"' EXIT
rm -rf "$staging"
# As the program makes it under Wine: this user's, and closed to other users.
mkdir -m 750 "$staging"
echo old > "$staging/pack1.cab"

# The second user's prefix: its own registry, and this prefix's drive C:.
prefix="$home/prefix"
mkdir -p "$prefix/dosdevices"
cp "$WINEPREFIX"/*.reg "$WINEPREFIX/.update-timestamp" "$prefix/"
ln -s "$drive_c" "$prefix/dosdevices/c:"
chown -R "$user" "$home"
status=0
runuser -u "$user" -- env HOME="$home" WINEPREFIX="$prefix" WELCOME_OTHER_ACCOUNT=1 \
  "$WINELOADER" "$1" --gtest_filter='AnotherAccount.*' || status=$?
runuser -u "$user" -- env HOME="$home" WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
[ "$(cat "$staging/pack1.cab")" = old ] || { echo "other_account: the other account's file was changed" >&2; exit 1; }
exit $status
