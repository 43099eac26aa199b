#!/usr/bin/env bash
# Signing welcome.exe (scripts/signing.sh, as the release does it): a test signature verifies
# against its own certificate only, and any changed byte breaks it; a vendor's password-protected
# key signs the same program into the same bytes, and its password shows nowhere; incomplete
# settings are refused.
# Usage: signing_test.sh BUILD_DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/release/check.sh"
source "$root/scripts/signing.sh"
program=$1/package/welcome.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1700000000
unset WELCOME_SIGN_CERT WELCOME_SIGN_KEY WELCOME_SIGN_PASSWORD_FILE WELCOME_SIGN_CA

# Without settings: a test certificate, said in one line.
mkdir "$work/test"
said=$(signing_settings "$work/test")
expect_eq "message without settings" \
  "signing: welcome.exe is signed with a test certificate made for this build, not the vendor's: Windows will not trust it." "$said"
signing_settings "$work/test" >/dev/null
sign_program "$program" "$work/signed.exe" || fail "a test signature could not be made"
report=$(verify_program "$work/signed.exe")
[ $? -eq 0 ] || fail "the test signature does not verify against its certificate: $report"
grep -q "^Signature verification: ok" <<<"$report" || fail "no verified signature in: $report"
grep -q "^Message digest algorithm  : SHA256" <<<"$report" || fail "the signature's digest is not SHA-256: $report"
grep -q "Signing time: Nov 14 22:13:20 2023 GMT" <<<"$report" || fail "the signing time is not SOURCE_DATE_EPOCH's: $report"

# A changed byte: in the headers, in the code, and the program's last byte before the signature.
size=$(stat -c %s "$program")
for offset in 64 $((size / 2)) $((size - 1)); do
  cp "$work/signed.exe" "$work/changed.exe"
  byte=$(od -An -tu1 -j "$offset" -N1 "$work/changed.exe" | tr -d ' ')
  printf "$(printf '\\%03o' $(((byte + 1) % 256)))" |
    dd of="$work/changed.exe" bs=1 seek="$offset" conv=notrunc status=none
  cmp -s "$work/signed.exe" "$work/changed.exe" && fail "byte $offset was not changed"
  verify_program "$work/changed.exe" >/dev/null 2>&1 && fail "a changed byte at $offset still verifies"
done

# Against another certificate, or the system's roots, the test signature is not trusted.
mkdir "$work/other"
(make_test_certificate "$work/other" && WELCOME_SIGN_CA=$work/other/certificate.pem verify_program "$work/signed.exe") \
  >/dev/null 2>&1 && fail "the test signature verifies against another certificate"
(unset WELCOME_SIGN_CA && verify_program "$work/signed.exe") >/dev/null 2>&1 &&
  fail "the test signature verifies against the system's roots"

# A vendor: a key with a password, under a root of its own.
vendor=$work/vendor
mkdir "$vendor"
password=$(openssl rand -hex 16)
echo "$password" >"$vendor/password"
openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Veltara Root" -days 30 \
  -keyout "$vendor/root.key" -out "$vendor/root.pem" 2>/dev/null
openssl req -newkey rsa:2048 -subj "/CN=Veltara Code Signing" -passout "file:$vendor/password" \
  -keyout "$vendor/key.pem" -out "$vendor/request.csr" 2>/dev/null
echo "extendedKeyUsage=codeSigning" >"$vendor/extensions"
openssl x509 -req -in "$vendor/request.csr" -CA "$vendor/root.pem" -CAkey "$vendor/root.key" -CAcreateserial \
  -days 30 -extfile "$vendor/extensions" -out "$vendor/certificate.pem" 2>/dev/null
export WELCOME_SIGN_CERT=$vendor/certificate.pem WELCOME_SIGN_KEY=$vendor/key.pem
export WELCOME_SIGN_PASSWORD_FILE=$vendor/password WELCOME_SIGN_CA=$vendor/root.pem
output=$(bash "$root/scripts/medium.sh" "$1" "$work/medium" 2>&1) || fail "medium.sh failed with the vendor's settings: $output"
[ -z "$output" ] || fail "medium.sh said something with the vendor's settings: $output"
report=$(verify_program "$work/medium/medium/welcome.exe" 2>&1)
grep -q "Subject: /CN=Veltara Code Signing" <<<"$report" || fail "welcome.exe is not signed with the vendor's key: $report"
grep -q "^Signature verification: ok" <<<"$report" || fail "the vendor's signature does not verify: $report"
sleep 1
sign_program "$program" "$work/again.exe"
cmp -s "$work/medium/medium/welcome.exe" "$work/again.exe" || fail "the same key signed the same program into other bytes"
wrong=$(openssl rand -hex 16)
echo "$wrong" >"$work/wrong"
output=$(WELCOME_SIGN_PASSWORD_FILE=$work/wrong bash "$root/scripts/medium.sh" "$1" "$work/wrong-medium" 2>&1) &&
  fail "a wrong password signed"
grep -q "could not sign" <<<"$output" || fail "a wrong password is not reported: $output"
grep -qF "$wrong" <<<"$output" && fail "the password was shown: $output"
grep -rqF "$password" "$work/medium" "$work/wrong-medium" && fail "the key's password is in the medium's files"

# Settings that name too little or a file that is not there are refused, naming the setting.
for case in "WELCOME_SIGN_KEY=|WELCOME_SIGN_KEY is not set" "WELCOME_SIGN_CERT=|WELCOME_SIGN_CERT is not set" \
  "WELCOME_SIGN_KEY=$work/nothing.pem|WELCOME_SIGN_KEY names $work/nothing.pem, which cannot be read" \
  "WELCOME_SIGN_PASSWORD_FILE=$work/nothing|WELCOME_SIGN_PASSWORD_FILE names $work/nothing, which cannot be read"; do
  output=$(env "${case%%|*}" bash "$root/scripts/medium.sh" "$1" "$work/refused" 2>&1) && fail "${case%%|*} was not refused"
  grep -qF "signing: ${case#*|}" <<<"$output" || fail "${case%%|*}: expected \"${case#*|}\", got: $output"
  [ ! -e "$work/refused" ] || fail "${case%%|*}: a medium was made"
done

finish
