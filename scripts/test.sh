#!/usr/bin/env bash
# Installs what is missing, builds both architectures, and runs every test under Wine on a
# virtual display: the 64-bit build always, the 32-bit build where the machine can run it.
# Checks the sources' format first, then makes the release, which builds the shipping program
# twice and fails unless both builds give the same bytes. Ends with each run's ctest summary and
# exits non-zero if the format check, the release or any run failed.
set -uo pipefail
source "$(dirname "$0")/arch.sh"
# The tests run at 100 % and set another scale themselves where they need one.
unset WELCOME_DPI
bash "$welcome_root/scripts/build.sh" || exit 1

runs=()
status=0
bash "$welcome_root/scripts/format.sh" --check || status=1
echo "== release"
if bash "$welcome_root/scripts/release.sh" --fresh-clone; then
  release="release: made from a fresh clone, and both of its builds agree."
else
  release="release: failed (above)."
  status=1
fi
if can_run_win32; then
  runs+=(win32)
else
  # The checks of the program file itself run without Wine.
  echo "== win32: checks of the program file"
  ctest --test-dir "$(arch_dir win32)/tests/program" --output-on-failure || status=1
  skipped="win32: only the checks of the program file were run: this machine cannot start 32-bit programs."
  echo "$skipped"
fi
runs+=(win64)

summaries=()
for arch in "${runs[@]}"; do
  echo "== $arch: tests"
  log=$(arch_dir "$arch")/ctest.log
  virtual_wine_session --arch "$arch" --fresh ctest --test-dir "$(arch_dir "$arch")" --output-on-failure 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  summary=$(grep -E '^[0-9]+% tests passed|^Total Test time' "$log")
  [ -n "$summary" ] || { summary="no ctest summary: the run did not finish"; status=1; }
  summaries+=("== $arch: ctest summary"$'\n'"$summary")
done

echo
echo "$release"
[ -z "${skipped:-}" ] || echo "$skipped"
for summary in "${summaries[@]}"; do echo "$summary"; done
exit $status
