#!/usr/bin/env bash
# Runs libFuzzer targets for a given time.
#   fuzz/run.sh TARGET SECONDS [libFuzzer options...]   one target, e.g. fuzz/run.sh gif 600
#   fuzz/run.sh all SECONDS [options...]                every target, QM_FUZZ_PARALLEL (2) at once
# Builds the targets in build-fuzz with clang first. New inputs go to build-fuzz/found/TARGET (the
# committed corpus fuzz/corpus/TARGET is read, not written); a crash, leak, timeout or memory
# excess is saved in build-fuzz/artifacts/TARGET/ and the run stops with its report in
# build-fuzz/logs/TARGET.log. Copy a finding's input into fuzz/corpus/TARGET/ once it is mended:
# ./test.sh replays every corpus file.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
target=$1
seconds=$2
shift 2

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_TESTS=OFF \
  -DQM_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"${QM_FUZZ_BUILD_JOBS:-3}" --target fuzz_targets >/dev/null

run_one() {
  local t=$1
  shift
  local found=build-fuzz/found/$t artifacts=build-fuzz/artifacts/$t
  mkdir -p "$found" "$artifacts" build-fuzz/logs
  echo "fuzzing $t for $seconds s (log: build-fuzz/logs/$t.log)"
  local status=0
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=25 -close_fd_mask=1 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$found" "fuzz/corpus/$t" \
    >"build-fuzz/logs/$t.log" 2>&1 || status=$?
  grep -aoE '(#[0-9]+[[:space:]]+DONE.*|stat::number_of_executed_units.*|stat::peak_rss_mb.*)' "build-fuzz/logs/$t.log" | sed "s/^/$t: /" || true
  [ $status -eq 0 ] || echo "$t: FINDING (status $status), see build-fuzz/logs/$t.log and $artifacts/"
  return $status
}

if [ "$target" != all ]; then
  run_one "$target" "$@"
  exit $?
fi
targets=$(cd build-fuzz/fuzz && ls fuzz_* | sed 's/^fuzz_//')
status=0
parallel=${QM_FUZZ_PARALLEL:-2}
running=0
for t in $targets; do
  run_one "$t" "$@" &
  running=$((running + 1))
  if [ $running -ge "$parallel" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ $running -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
