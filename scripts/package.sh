# Sourced by the release scripts: the package that the medium is made from. WELCOME_PACKAGE_DIR
# names a vendor's own folder, laid out like the demo package: driver\ holding install.exe, and
# where the vendor has them fillstage.bat, handbook.pdf, readerkit.exe; those it lacks come from
# the demo package. welcome.exe and autorun.inf are always the build's.

# The files beside driver\ that a package has, and that the demo package fills in.
package_files=(fillstage.bat handbook.pdf readerkit.exe)

# The entry of a folder with the name given, in any case, as Windows finds it.
entry() { find "$1" -mindepth 1 -maxdepth 1 -iname "$2" -print -quit; }

# Fails, naming what is wrong, unless WELCOME_PACKAGE_DIR is unset or names a folder whose files a
# CD can hold under their own names (Joliet, as Windows reads a CD).
package_settings() {
  local dir=${WELCOME_PACKAGE_DIR:-} driver path name
  [ -n "$dir" ] || return 0
  refuse() { echo "package: WELCOME_PACKAGE_DIR=$dir: $*" >&2; }
  [ -d "$dir" ] || { refuse "not a folder."; return 1; }
  driver=$(entry "$dir" driver)
  if [ ! -d "$driver" ]; then
    refuse 'no driver\ folder.'
    return 1
  elif [ -z "$(find "$driver" -type f -print -quit)" ]; then
    refuse 'driver\ is empty; it must hold install.exe.'
    return 1
  elif [ ! -f "$(entry "$driver" install.exe)" ]; then
    refuse 'no install.exe in driver\.'
    return 1
  fi
  for name in welcome.exe autorun.inf; do
    [ -z "$(entry "$dir" "$name")" ] || { refuse "$name is the build's, not the package's: take it out."; return 1; }
  done
  # Joliet's names: at most 64 UTF-16 units, none of * / : ; ? \ (nor what Windows refuses).
  while IFS= read -r -d '' path; do
    name=${path##*/}
    if ! iconv -f UTF-8 -t UTF-16LE <<<"$name" >/dev/null 2>&1 ||
      [ $(($(printf %s "$name" | iconv -f UTF-8 -t UTF-16LE | wc -c) / 2)) -gt 64 ] ||
      [[ $name == *[\*:\;?\\\"\<\>\|[:cntrl:]]* ]]; then
      refuse "$path: a CD cannot hold this name (at most 64 characters, in UTF-8, none of * : ; ? \\ \" < > |)."
      return 1
    fi
  done < <(find "$dir" -mindepth 1 -printf '%P\0')
  # Windows does not tell names apart by case.
  name=$(find "$dir" -mindepth 1 -printf '%P\n' | tr '[:upper:]' '[:lower:]' | sort | uniq -d | head -n1)
  [ -z "$name" ] || { refuse "$name: two names that differ only in case."; return 1; }
}

# Lays out the medium's files in OUT: the build's package, or WELCOME_PACKAGE_DIR's files with the
# build's welcome.exe and autorun.inf, and the demo package's for what it lacks, said in one line.
lay_out_package() {
  local demo=$1 out=$2 name filled=()
  if [ -z "${WELCOME_PACKAGE_DIR:-}" ]; then
    cp -r "$demo" "$out"
    return
  fi
  mkdir -p "$out"
  cp -rL "$WELCOME_PACKAGE_DIR/." "$out/"
  cp "$demo/autorun.inf" "$out/"
  # The list of the medium's files (scripts/catalogue.sh) is made before the program it goes into.
  [ ! -e "$demo/welcome.exe" ] || cp "$demo/welcome.exe" "$out/"
  for name in "${package_files[@]}"; do
    if [ -e "$demo/$name" ] && [ -z "$(entry "$out" "$name")" ]; then
      cp "$demo/$name" "$out/"
      filled+=("$name")
    fi
  done
  [ ${#filled[@]} -eq 0 ] ||
    echo "package: from the demo package, as $WELCOME_PACKAGE_DIR has none: ${filled[*]}"
}
