# Sourced by the release scripts: Authenticode signing of welcome.exe with osslsigncode, with an
# RFC 3161 time stamp, so that Windows holds the signature valid after the certificate has ended.
# The vendor's settings name files and never hold a secret themselves:
#   WELCOME_SIGN_CERT               the code-signing certificate, with its chain (PEM)
#   WELCOME_SIGN_KEY                its private key (PEM)
#   WELCOME_SIGN_PASSWORD_FILE      a file holding the key's password (when the key has one)
#   WELCOME_SIGN_CA                 the root to check the signature against (default: the system's)
#   WELCOME_SIGN_TIMESTAMP_URL      the time-stamping authority's address, or several separated by
#                                   spaces, tried in turn; "none" signs without a time stamp
#   WELCOME_SIGN_TIMESTAMP_CA       the root to check the time stamp against (default: the system's)
#   WELCOME_SIGN_TIMESTAMP_TIMEOUT  seconds to wait for each authority's answer (default 60)
# Without them a release is signed with a test certificate made for that run, and time-stamped by
# a time-stamping authority made for it too (WELCOME_SIGN_TEST_TSA names its folder).

# Fails unless the settings name readable files and a time-stamping authority, or makes the test
# certificate in the given folder and points the settings at it. Says in one line what Windows
# will make of a test signature, or of one without a time stamp.
signing_settings() {
  local folder=$1 name
  if [ -z "${WELCOME_SIGN_CERT:-}${WELCOME_SIGN_KEY:-}${WELCOME_SIGN_PASSWORD_FILE:-}" ]; then
    make_test_certificate "$folder" || return 1
  fi
  for name in WELCOME_SIGN_CERT WELCOME_SIGN_KEY; do
    [ -n "${!name:-}" ] || { echo "signing: $name is not set, but other signing settings are." >&2; return 1; }
  done
  for name in WELCOME_SIGN_CERT WELCOME_SIGN_KEY WELCOME_SIGN_PASSWORD_FILE WELCOME_SIGN_CA WELCOME_SIGN_TIMESTAMP_CA; do
    if [ -n "${!name:-}" ] && [ ! -r "${!name}" ]; then
      echo "signing: $name names ${!name}, which cannot be read." >&2
      return 1
    fi
  done
  if [ -z "${WELCOME_SIGN_TIMESTAMP_URL:-}${WELCOME_SIGN_TEST_TSA:-}" ]; then
    echo "signing: WELCOME_SIGN_TIMESTAMP_URL is not set: name your time-stamping authority (or \"none\"," \
      "and the signature stops holding when the certificate ends)." >&2
    return 1
  fi
  if [[ ! ${WELCOME_SIGN_TIMESTAMP_TIMEOUT:-60} =~ ^[1-9][0-9]*$ ]]; then
    echo "signing: WELCOME_SIGN_TIMESTAMP_TIMEOUT is ${WELCOME_SIGN_TIMESTAMP_TIMEOUT}, not a number of seconds." >&2
    return 1
  fi
  [ -z "${WELCOME_SIGN_TEST_TSA:-}" ] ||
    echo "signing: welcome.exe is signed with a test certificate made for this build, not the vendor's: Windows will not trust it."
  if [ "${WELCOME_SIGN_TIMESTAMP_URL:-}" = none ]; then
    echo "signing: no time stamp (WELCOME_SIGN_TIMESTAMP_URL=none): the signature stops holding on" \
      "$(openssl x509 -in "$WELCOME_SIGN_CERT" -noout -enddate | cut -d= -f2), when the signing certificate ends."
  fi
}

# A certificate signed by its own key (with a password in the file given, if one is), valid from
# the sources' time, which its signatures and time stamps carry, to 30 days from now.
make_self_signed() {
  local folder=$1 name=$2 subject=$3 extensions=$4 password=${5:-} new_key=(-noenc) key=()
  [ -z "$password" ] || { new_key=(-passout "file:$password"); key=(-passin "file:$password"); }
  openssl req -new -newkey rsa:3072 -subj "$subject" "${new_key[@]}" -keyout "$folder/$name-key.pem" -out "$folder/$name.csr" &&
    : >"$folder/$name.index" &&
    printf '[ca]\ndefault_ca = self\n[self]\ndatabase = %s\nserial = %s\nnew_certs_dir = %s\npolicy = any\n[any]\ncommonName = supplied\n[extensions]\n%s\n' \
      "$folder/$name.index" "$folder/$name.serial" "$folder" "$extensions" >"$folder/$name.cnf" &&
    openssl ca -batch -selfsign -config "$folder/$name.cnf" -extensions extensions -md sha256 -rand_serial -notext \
      -startdate "$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y%m%d%H%M%SZ)" -enddate "$(date -u -d '+30 days' +%Y%m%d%H%M%SZ)" \
      "${key[@]}" -keyfile "$folder/$name-key.pem" -in "$folder/$name.csr" -out "$folder/$name.pem"
} >/dev/null 2>&1

# A code-signing certificate whose key, like a vendor's, has a password in a file, so that a test
# signature takes the same path as a real one; and a time-stamping authority for it.
make_test_certificate() {
  local folder=$1
  (umask 077 && openssl rand -hex 32 >"$folder/password") || return 1
  make_self_signed "$folder" certificate "/CN=Veltara Quarlo-5 test signature" \
    $'extendedKeyUsage = codeSigning\nkeyUsage = digitalSignature' "$folder/password" &&
    make_self_signed "$folder" tsa "/CN=Veltara Quarlo-5 test time stamps" \
      $'extendedKeyUsage = critical, timeStamping\nkeyUsage = critical, digitalSignature' ||
    { echo "signing: openssl could not make a test certificate." >&2; return 1; }
  export WELCOME_SIGN_CERT=$folder/certificate.pem WELCOME_SIGN_KEY=$folder/certificate-key.pem
  export WELCOME_SIGN_PASSWORD_FILE=$folder/password WELCOME_SIGN_CA=$folder/certificate.pem
  export WELCOME_SIGN_TEST_TSA=$folder
  # The test authority's stamps are checked against it; an authority named in the settings keeps
  # its own root.
  [ -n "${WELCOME_SIGN_TIMESTAMP_URL:-}" ] || export WELCOME_SIGN_TIMESTAMP_CA=$folder/tsa.pem
}

# Signs a program with SHA-256 and time-stamps the signature: by WELCOME_SIGN_TIMESTAMP_URL's
# authorities, the first that answers, or by the test one at the sources' time. The signing time is
# the sources' time (SOURCE_DATE_EPOCH). The output is there only when all of it succeeded.
sign_program() {
  local in=$1 out=$2 password=() url said seconds=${WELCOME_SIGN_TIMESTAMP_TIMEOUT:-60}
  [ -z "${WELCOME_SIGN_PASSWORD_FILE:-}" ] || password=(-readpass "$WELCOME_SIGN_PASSWORD_FILE")
  rm -f "$out" "$out.unstamped"
  osslsigncode sign -certs "$WELCOME_SIGN_CERT" -key "$WELCOME_SIGN_KEY" "${password[@]}" -h sha256 \
    -n "Veltara Quarlo-5 USB ADSL Modem" -time "$SOURCE_DATE_EPOCH" -in "$in" -out "$out.unstamped" >/dev/null ||
    { rm -f "$out.unstamped"; echo "signing: osslsigncode could not sign $in." >&2; return 1; }
  case ${WELCOME_SIGN_TIMESTAMP_URL:-} in
    none) mv "$out.unstamped" "$out" ;;
    "")
      osslsigncode add -TSA-certs "$WELCOME_SIGN_TEST_TSA/tsa.pem" -TSA-key "$WELCOME_SIGN_TEST_TSA/tsa-key.pem" \
        -TSA-time "$SOURCE_DATE_EPOCH" -h sha256 -in "$out.unstamped" -out "$out" >/dev/null ||
        { rm -f "$out"; echo "signing: the test time-stamping authority gave no time stamp." >&2; }
      ;;
    *)
      for url in $WELCOME_SIGN_TIMESTAMP_URL; do
        said=$(timeout "$seconds" osslsigncode add -ts "$url" -h sha256 -in "$out.unstamped" -out "$out" 2>&1) && break
        [ $? -ne 124 ] || said="no answer within $seconds seconds"
        rm -f "$out"
        echo "signing: no time stamp from $url: $(grep -m1 -i -e failure -e failed -e answer <<<"$said" || tail -n1 <<<"$said")" >&2
      done
      [ -e "$out" ] || echo "signing: no time-stamping authority in WELCOME_SIGN_TIMESTAMP_URL gave a time stamp." >&2
      ;;
  esac
  rm -f "$out.unstamped"
  [ -e "$out" ] || { echo "signing: $in is not signed." >&2; return 1; }
}

# osslsigncode's report on a signed program, checked against WELCOME_SIGN_CA or the system's roots,
# its time stamp against WELCOME_SIGN_TIMESTAMP_CA or the system's roots; further options
# (-time ...) are osslsigncode verify's.
verify_program() {
  local program=$1 ca=()
  shift
  [ -z "${WELCOME_SIGN_CA:-}" ] || ca=(-CAfile "$WELCOME_SIGN_CA")
  [ -z "${WELCOME_SIGN_TIMESTAMP_CA:-}" ] || ca+=(-TSA-CAfile "$WELCOME_SIGN_TIMESTAMP_CA")
  osslsigncode verify "${ca[@]}" "$@" -in "$program"
}
