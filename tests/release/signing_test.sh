#!/usr/bin/env bash
# Signing welcome.exe (scripts/signing.sh, as the release does it): a test signature, time-stamped
# at the sources' time, verifies against its own certificate and time-stamping authority only, and
# any changed byte breaks it; after the certificate's end a signature holds with a time stamp and
# not without. A vendor's password-protected key signs without showing its password, time-stamped
# by the first authority that answers, and never half-signed; incomplete settings are refused.
# Usage: signing_test.sh BUILD_DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/release/check.sh"
source "$root/scripts/signing.sh"
program=$1/package/welcome.exe
work=$(mktemp -d)
responders=()
trap 'kill "${responders[@]}" 2>/dev/null; rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1700000000
unset WELCOME_SIGN_CERT WELCOME_SIGN_KEY WELCOME_SIGN_PASSWORD_FILE WELCOME_SIGN_CA WELCOME_SIGN_TEST_TSA \
  WELCOME_SIGN_TIMESTAMP_URL WELCOME_SIGN_TIMESTAMP_CA WELCOME_SIGN_TIMESTAMP_TIMEOUT WELCOME_PACKAGE_DIR

# Without settings: a test certificate, said in one line, and a test time stamp at the sources' time.
mkdir "$work/test"
said=$(signing_settings "$work/test")
expect_eq "message without settings" \
  "signing: welcome.exe is signed with a test certificate made for this build, not the vendor's: Windows will not trust it." "$said"
signing_settings "$work/test" >/dev/null
sign_program "$program" "$work/signed.exe" || fail "a test signature could not be made"
report=$(verify_program "$work/signed.exe")
[ $? -eq 0 ] || fail "the test signature does not verify against its certificate: $report"
for line in "^Signature verification: ok" "^Message digest algorithm  : SHA256" \
  "Signing time: Nov 14 22:13:20 2023 GMT" "Timestamp time: Nov 14 22:13:20 2023 GMT" \
  "Issuer: /CN=Veltara Quarlo-5 test time stamps" "^Timestamp Server Signature verification: ok"; do
  grep -q "$line" <<<"$report" || fail "no \"$line\" in the report: $report"
done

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

# Against another certificate, or the system's roots, the test signature and its time stamp are not
# trusted.
mkdir "$work/other"
(make_test_certificate "$work/other" && WELCOME_SIGN_CA=$work/other/certificate.pem verify_program "$work/signed.exe") \
  >/dev/null 2>&1 && fail "the test signature verifies against another certificate"
(unset WELCOME_SIGN_CA && verify_program "$work/signed.exe") >/dev/null 2>&1 &&
  fail "the test signature verifies against the system's roots"
# osslsigncode then takes the signature as one without a time stamp, which holds until the
# certificate's end.
report=$(unset WELCOME_SIGN_TIMESTAMP_CA && verify_program "$work/signed.exe" 2>&1)
grep -q "^Timestamp Server Signature verification: failed" <<<"$report" ||
  fail "the test time stamp verifies against the system's roots: $report"

# After the certificate's end, a day later: the time-stamped signature holds, one without a time
# stamp does not, though it does today.
said=$(WELCOME_SIGN_TIMESTAMP_URL=none signing_settings "$work/test")
grep -q "^signing: no time stamp (WELCOME_SIGN_TIMESTAMP_URL=none): the signature stops holding on $(date -u -d '+30 days' '+%b %e') [0-9:]* $(date -u -d '+30 days' +%Y) GMT, when the signing certificate ends.\$" <<<"$said" ||
  fail "no line with the certificate's end (in 30 days): $said"
WELCOME_SIGN_TIMESTAMP_URL=none sign_program "$program" "$work/unstamped.exe" || fail "no signature without a time stamp"
verify_program "$work/unstamped.exe" >/dev/null || fail "the signature without a time stamp does not verify today"
later=$(($(date -u -d "$(openssl x509 -in "$WELCOME_SIGN_CERT" -noout -enddate | cut -d= -f2)" +%s) + 86400))
verify_program "$work/signed.exe" -time "$later" >/dev/null || fail "the time-stamped signature fails after the certificate's end"
report=$(verify_program "$work/unstamped.exe" -time "$later" 2>&1) &&
  fail "the signature without a time stamp holds after the certificate's end"
grep -q "certificate has expired" <<<"$report" || fail "not refused for the certificate's end: $report"

# Time-stamping authorities on this machine: one that answers with its own certificate, one that
# never does. Each stops by itself.
mkdir "$work/tsa"
make_self_signed "$work/tsa" tsa "/CN=Vendor Time Stamps" $'extendedKeyUsage = critical, timeStamping'
# Sets the variable named to the address of a new responder.
start_responder() {
  python3 "$root/tests/release/timestamp_responder.py" "$work/tsa/tsa.pem" "$work/tsa/tsa-key.pem" \
    "$work/tsa/$1.port" 120 "${@:2}" &
  responders+=($!)
  for _ in $(seq 100); do [ -s "$work/tsa/$1.port" ] && break; sleep 0.1; done
  printf -v "$1" "http://127.0.0.1:%s" "$(cat "$work/tsa/$1.port")"
}
start_responder answering
start_responder silent --silent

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
unset WELCOME_SIGN_TEST_TSA
export WELCOME_SIGN_CERT=$vendor/certificate.pem WELCOME_SIGN_KEY=$vendor/key.pem
export WELCOME_SIGN_PASSWORD_FILE=$vendor/password WELCOME_SIGN_CA=$vendor/root.pem
export WELCOME_SIGN_TIMESTAMP_CA=$work/tsa/tsa.pem WELCOME_SIGN_TIMESTAMP_TIMEOUT=3

# An authority that cannot be reached is named, and the next one time-stamps.
closed=http://127.0.0.1:1
output=$(WELCOME_SIGN_TIMESTAMP_URL="$closed $answering" bash "$root/scripts/medium.sh" "$1" "$work/medium" 2>&1) ||
  fail "medium.sh failed with the vendor's settings: $output"
expect_eq "what medium.sh said with an authority that cannot be reached first" \
  "signing: no time stamp from $closed: HTTP failure: Failed to get data from $closed" "$output"
report=$(verify_program "$work/medium/medium/welcome.exe" 2>&1)
for line in "Subject: /CN=Veltara Code Signing" "^Signature verification: ok" "Issuer: /CN=Vendor Time Stamps" \
  "^Timestamp Server Signature verification: ok"; do
  grep -q "$line" <<<"$report" || fail "no \"$line\" in the report on the vendor's signature: $report"
done

# Only authorities that do not answer: each named, and no medium, signed or half-signed.
output=$(WELCOME_SIGN_TIMESTAMP_URL="$silent $closed" bash "$root/scripts/medium.sh" "$1" "$work/failed" 2>&1) &&
  fail "a medium was made without a time stamp"
for line in "signing: no time stamp from $silent: no answer within 3 seconds" \
  "signing: no time stamp from $closed: HTTP failure: Failed to get data from $closed" \
  "signing: no time-stamping authority in WELCOME_SIGN_TIMESTAMP_URL gave a time stamp."; do
  grep -qxF "$line" <<<"$output" || fail "no \"$line\" in: $output"
done
[ ! -e "$work/failed" ] || fail "something was left of the medium: $(find "$work/failed")"

# Without a time stamp, the same key signs the same program into the same bytes.
export WELCOME_SIGN_TIMESTAMP_URL=none
sign_program "$program" "$work/first.exe"
sleep 1
sign_program "$program" "$work/again.exe"
cmp -s "$work/first.exe" "$work/again.exe" || fail "the same key signed the same program into other bytes"
wrong=$(openssl rand -hex 16)
echo "$wrong" >"$work/wrong"
output=$(WELCOME_SIGN_PASSWORD_FILE=$work/wrong bash "$root/scripts/medium.sh" "$1" "$work/wrong-medium" 2>&1) &&
  fail "a wrong password signed"
grep -q "could not sign" <<<"$output" || fail "a wrong password is not reported: $output"
grep -qF "$wrong" <<<"$output" && fail "the password was shown: $output"
grep -rqF "$password" "$work/medium" && fail "the key's password is in the medium's files"
[ ! -e "$work/wrong-medium" ] || fail "a wrong password left a medium"

# Settings that name too little or a file that is not there are refused, naming the setting.
for case in "WELCOME_SIGN_KEY=|WELCOME_SIGN_KEY is not set" "WELCOME_SIGN_CERT=|WELCOME_SIGN_CERT is not set" \
  "WELCOME_SIGN_KEY=$work/nothing.pem|WELCOME_SIGN_KEY names $work/nothing.pem, which cannot be read" \
  "WELCOME_SIGN_PASSWORD_FILE=$work/nothing|WELCOME_SIGN_PASSWORD_FILE names $work/nothing, which cannot be read" \
  "WELCOME_SIGN_TIMESTAMP_CA=$work/nothing|WELCOME_SIGN_TIMESTAMP_CA names $work/nothing, which cannot be read" \
  "WELCOME_SIGN_TIMESTAMP_URL=|WELCOME_SIGN_TIMESTAMP_URL is not set: name your time-stamping authority" \
  "WELCOME_SIGN_TIMESTAMP_TIMEOUT=soon|WELCOME_SIGN_TIMESTAMP_TIMEOUT is soon, not a number of seconds"; do
  output=$(env "${case%%|*}" bash "$root/scripts/medium.sh" "$1" "$work/refused" 2>&1) && fail "${case%%|*} was not refused"
  grep -qF "signing: ${case#*|}" <<<"$output" || fail "${case%%|*}: expected \"${case#*|}\", got: $output"
  [ ! -e "$work/refused" ] || fail "${case%%|*}: a medium was made"
done

finish
