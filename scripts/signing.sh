# Sourced by the release scripts: Authenticode signing of welcome.exe with osslsigncode.
# The vendor's settings name files and never hold a secret themselves:
#   WELCOME_SIGN_CERT           the code-signing certificate, with its chain (PEM)
#   WELCOME_SIGN_KEY            its private key (PEM)
#   WELCOME_SIGN_PASSWORD_FILE  a file holding the key's password (when the key has one)
#   WELCOME_SIGN_CA             the root to check the signature against (default: the system's)
# Without them a release is signed with a test certificate made for that run.

# Fails unless the settings name readable files, or makes the test certificate in the given
# folder and points the settings at it.
signing_settings() {
  local folder=$1 name
  if [ -z "${WELCOME_SIGN_CERT:-}${WELCOME_SIGN_KEY:-}${WELCOME_SIGN_PASSWORD_FILE:-}" ]; then
    make_test_certificate "$folder" || return 1
    echo "signing: welcome.exe is signed with a test certificate made for this build, not the vendor's: Windows will not trust it."
    return 0
  fi
  for name in WELCOME_SIGN_CERT WELCOME_SIGN_KEY; do
    [ -n "${!name:-}" ] || { echo "signing: $name is not set, but other signing settings are." >&2; return 1; }
  done
  for name in WELCOME_SIGN_CERT WELCOME_SIGN_KEY WELCOME_SIGN_PASSWORD_FILE WELCOME_SIGN_CA; do
    if [ -n "${!name:-}" ] && [ ! -r "${!name}" ]; then
      echo "signing: $name names ${!name}, which cannot be read." >&2
      return 1
    fi
  done
}

# A self-signed code-signing certificate whose key, like a vendor's, has a password in a file,
# so that a test signature takes the same path as a real one.
make_test_certificate() {
  local folder=$1
  (umask 077 && openssl rand -hex 32 >"$folder/password") || return 1
  openssl req -x509 -newkey rsa:3072 -sha256 -days 30 -subj "/CN=Veltara Quarlo-5 test signature" \
    -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
    -passout "file:$folder/password" -keyout "$folder/key.pem" -out "$folder/certificate.pem" \
    2>/dev/null || { echo "signing: openssl could not make a test certificate." >&2; return 1; }
  export WELCOME_SIGN_CERT=$folder/certificate.pem WELCOME_SIGN_KEY=$folder/key.pem
  export WELCOME_SIGN_PASSWORD_FILE=$folder/password WELCOME_SIGN_CA=$folder/certificate.pem
}

# Signs a program with SHA-256. The signing time is the sources' time (SOURCE_DATE_EPOCH), so the
# same key signs the same program into the same bytes.
sign_program() {
  local in=$1 out=$2 password=()
  [ -z "${WELCOME_SIGN_PASSWORD_FILE:-}" ] || password=(-readpass "$WELCOME_SIGN_PASSWORD_FILE")
  rm -f "$out"
  osslsigncode sign -certs "$WELCOME_SIGN_CERT" -key "$WELCOME_SIGN_KEY" "${password[@]}" -h sha256 \
    -n "Veltara Quarlo-5 USB ADSL Modem" -time "$SOURCE_DATE_EPOCH" -in "$in" -out "$out" >/dev/null ||
    { echo "signing: osslsigncode could not sign $in." >&2; return 1; }
}

# osslsigncode's report on a signed program, checked against WELCOME_SIGN_CA or the system's roots.
verify_program() {
  local ca=()
  [ -z "${WELCOME_SIGN_CA:-}" ] || ca=(-CAfile "$WELCOME_SIGN_CA")
  osslsigncode verify "${ca[@]}" -in "$1"
}
