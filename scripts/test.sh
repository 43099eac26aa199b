#!/usr/bin/env bash
# Installs what is missing, builds both architectures, and runs every test under Wine on a
# virtual display: the 64-bit build always, the 32-bit build where the machine can run it, natively
# or through qemu-user (scripts/emulated.sh).
# First the builds that tests wait for, side by side, each laying out its Wine prefix meanwhile;
# then each of those builds' tests, in several Wine sessions at once, each on a copy of the prefix
# with a virtual display of its own (the tests mostly wait), each running its share of ctest's
# tests outside the Windows test kit, then the kit through its run-tests.cmd, as Windows would run
# it, the sessions sharing its cases. From the start, at a lower priority: the release, made as a
# vendor would from a fresh clone, whose two builds must agree; the format check; and, where no
# test can run the 32-bit build, that build, of which only the program file is checked. Each job
# has its log in the build folder. Ends with every log and a summary, and exits non-zero if any job
# failed, a case of the kit went without an outcome or the kit ran no test.
# WELCOME_TEST_SESSIONS: the Wine sessions of a build's tests (default 4).
set -uo pipefail
source "$(dirname "$0")/arch.sh"
# The tests run at 100 % and set another scale themselves where they need one.
unset WELCOME_DPI
sessions=${WELCOME_TEST_SESSIONS:-4}

# Inside one of a build's Wine sessions: test.sh --in-session BUILD_DIR SESSION CLAIMS_DIR
if [ "${1:-}" = --in-session ]; then
  dir=$2
  status=0
  # ctest lists each test program's cases by running it, once, and writes the lists it reads from
  # then on: one session at a time, so that none reads a list half written.
  flock "$dir/ctest-lists.lock" ctest --test-dir "$dir" -N >/dev/null || status=1
  # Its share of ctest's tests outside the kit, every one in one session (ctest adds the fixtures
  # each needs): the checks of the program file and of the release, the kit's own tests, the case
  # run as a second Unix user. The session started with the test medium in its CD drive
  # (wine-session.sh).
  ctest --test-dir "$dir" -LE kit -I "$3,,$sessions" --output-on-failure || status=1
  claims="Z:${4//\//\\}"
  (cd "$dir/windows-tests" && wine cmd /c run-tests.cmd --share "$claims") || status=1
  exit $status
fi

# A build that tests wait for, with its Wine prefix, which needs nothing of the build.
build_for_tests() {
  local arch=$1 dir started=$SECONDS
  dir=$(arch_dir "$arch")
  mkdir -p "$dir"
  WELCOME_DISPLAY=${display[$arch]} virtual_wine_session --arch "$arch" --fresh &
  local prefix=$!
  bash "$welcome_root/scripts/build.sh" --arch "$arch" || { wait $prefix; return 1; }
  wait $prefix || { echo "== $arch: could not lay out the Wine prefix"; return 1; }
  echo "== $arch: built in $((SECONDS - started)) s"
}

# Where this machine can start no 32-bit program, not even through qemu-user: the build, and the checks of the program file,
# which run without Wine.
build_without_tests() {
  local arch=$1 started=$SECONDS
  nice bash "$welcome_root/scripts/build.sh" --arch "$arch" || return 1
  echo "== $arch: built in $((SECONDS - started)) s"
  echo "== $arch: its suite runs $(describe_win32_way); only the checks of the program file ran."
  ctest --test-dir "$(arch_dir "$arch")/tests/program" --output-on-failure
}

run_tests() {
  local arch=$1 dir started=$SECONDS
  dir=$(arch_dir "$arch")
  local claims=$dir/kit-claims session pids=() status=0
  local how=natively
  [ "$arch" = win64 ] || how=$(describe_win32_way)
  echo "== $arch: its suite runs in full, $how."
  # Emulated, every program is several times slower: the rig's bounds and the kit's limits stretch.
  if [ "$arch" = win32 ] && [ "$(win32_way)" = emulated ]; then export WELCOME_TEST_PATIENCE=3; fi
  local bound=$((900 * ${WELCOME_TEST_PATIENCE:-1}))
  rm -rf "$claims" "$dir"/session-*
  mkdir -p "$claims"
  for session in $(seq "$sessions"); do
    cp -a "$dir/wineprefix" "$dir/session-$session"
    # Bounded, far beyond what a session takes: Wine now and then never answers a call (seen: its
    # mount manager, asked a drive's type), and a run must end with that said, not wait forever.
    WELCOME_DISPLAY=$((display[$arch] + session)) virtual_wine_session --arch "$arch" --prefix "$dir/session-$session" \
      timeout -k 30 "$bound" bash "$welcome_root/scripts/test.sh" --in-session "$dir" "$session" "$claims" \
      >"$dir/session-$session.log" 2>&1 &
    pids+=($!)
  done
  for session in $(seq "$sessions"); do
    local ended=0
    wait "${pids[session - 1]}" || { ended=$?; status=1; }
    echo "== $arch: Wine session $session of $sessions"
    cat "$dir/session-$session.log"
    [ $ended -ne 124 ] && [ $ended -ne 137 ] || echo "== $arch: Wine session $session was ended after $bound s: it hung (above)"
  done

  # Every case claimed has its line, and they add up.
  local passed=0 failed=0 skipped=0 lines
  # The kit's lines end as Windows ends them.
  lines=$(cat "$dir"/session-*.log | tr -d '\r' | grep -cE '^(PASS|FAIL|SKIP) ')
  read -r passed failed skipped < <(cat "$dir"/session-*.log | tr -d '\r' |
    sed -nE 's/^([0-9]+) passed, ([0-9]+) failed(, ([0-9]+) skipped)?$/\1 \2 \4/p' |
    awk '{p += $1; f += $2; s += $3} END {print p + 0, f + 0, s + 0}')
  echo "== $arch: the Windows test kit: $passed passed, $failed failed, $skipped skipped, in $sessions Wine sessions"
  if [ "$lines" -ne "$(find "$claims" -type f | wc -l)" ] || [ "$lines" -ne $((passed + failed + skipped)) ]; then
    echo "== $arch: a case of the kit has no outcome: a session ended in the middle (above)"
    status=1
  fi
  [ "$passed" -gt 0 ] || { echo "== $arch: the kit ran no test"; status=1; }
  echo "== $arch: tested in $((SECONDS - started)) s"
  return $status
}

release() {
  local started=$SECONDS
  nice bash "$welcome_root/scripts/release.sh" --fresh-clone || return 1
  echo "== release: made in $((SECONDS - started)) s"
}

bash "$welcome_root/scripts/setup.sh" || exit 1
# Settled once, after the set-up, for every command started from here.
win32_way >/dev/null
mkdir -p "$welcome_build"
declare -A display=([win32]=200 [win64]=300) pids outcome
jobs=()
# Starts a job, its output added to its log.
start() {
  local job=$1
  shift
  [ -n "${outcome[$job]:-}" ] || { jobs+=("$job"); outcome[$job]=passed; rm -f "$welcome_build/test-$job.log"; }
  echo "== $job: $* (log: $welcome_build/test-$job.log)"
  "$@" >>"$welcome_build/test-$job.log" 2>&1 &
  pids[$job]=$!
}
finish() { wait "${pids[$1]}" || outcome[$1]=FAILED; }

tested=()
for arch in "${welcome_archs[@]}"; do
  if [ "$arch" = win64 ] || can_run_win32; then tested+=("$arch"); fi
done
for arch in "${tested[@]}"; do start "$arch" build_for_tests "$arch"; done
# At a lower priority from the start, they take what the builds and tests leave: the release needs
# nothing of them.
can_run_win32 || start win32 build_without_tests win32
start release release
start format bash "$welcome_root/scripts/format.sh" --check
for arch in "${tested[@]}"; do finish "$arch"; done
for arch in "${tested[@]}"; do
  [ "${outcome[$arch]}" = FAILED ] || start "$arch" run_tests "$arch"
done
for job in "${!pids[@]}"; do finish "$job"; done

status=0
for job in "${jobs[@]}"; do
  [ "${outcome[$job]}" = passed ] || status=1
  echo
  echo "==== $job: ${outcome[$job]}"
  cat "$welcome_build/test-$job.log"
done
echo
echo "==== summary, after $SECONDS s"
for job in "${jobs[@]}"; do
  echo "$job: ${outcome[$job]}"
  grep -hE '^== .*(made|built|tested) in|^[0-9]+% tests passed|the Windows test kit:|its suite' \
    "$welcome_build/test-$job.log" | sed 's/^/  /'
done
exit $status
