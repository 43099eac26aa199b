#!/usr/bin/env bash
# The list of the installation medium's files that welcome.exe carries and checks before anything
# from the medium runs: one line a file but welcome.exe itself, "SHA-256 SIZE PATH", the path
# relative to the medium's root with backslashes, in the order of the paths' bytes. The same files
# give the same bytes, whatever their times, modes or the order a folder lists them in.
# Usage: catalogue.sh DEMO_PACKAGE_DIR OUT   the list of the medium that scripts/medium.sh makes
#                                            from that package, or from WELCOME_PACKAGE_DIR's
#        catalogue.sh --list MEDIUM_DIR      the list of a medium's tree, on standard output
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# No name on a medium holds a backslash (scripts/package.sh): sorted as the list names them.
list_medium() {
  local path file
  (cd "$1" && find . -type f ! -ipath ./welcome.exe -printf '%P\0' | tr / '\\' | LC_ALL=C sort -z) |
    while IFS= read -r -d '' path; do
      file=$1/${path//\\//}
      printf '%s %s %s\n' "$(sha256sum <"$file" | cut -c1-64)" "$(stat -c %s "$file")" "$path"
    done
}

if [ "${1:-}" = --list ]; then
  [ $# -eq 2 ] || { echo "usage: catalogue.sh --list MEDIUM_DIR" >&2; exit 2; }
  list_medium "$2"
  exit
fi
[ $# -eq 2 ] || { echo "usage: catalogue.sh DEMO_PACKAGE_DIR OUT" >&2; exit 2; }
source "$root/scripts/package.sh"
package_settings
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lay_out_package "$1" "$work/medium" >/dev/null
list_medium "$work/medium" >"$work/list"
[ -s "$work/list" ] || { echo "catalogue: $1 lays out a medium with no files." >&2; exit 1; }
# Only a changed list makes the program link again.
cmp -s "$work/list" "$2" 2>/dev/null || mv "$work/list" "$2"
