#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a normal build and
# once under AddressSanitizer and UndefinedBehaviorSanitizer. Display tests use one Xvfb server
# started here, with Mesa's software renderer; sound tests use OpenAL Soft's null output. The
# fuzz targets (fuzz/, built with clang in build-fuzz) replay every committed corpus file.
#   QM_NO_SANITIZERS=1 ./test.sh   skips the sanitizer build (quicker local runs)
#   QM_NO_FUZZ=1 ./test.sh         skips the fuzz targets
#   ./test.sh -R Program           passes its arguments on to ctest
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_ASSET_TOOLS=ON >/dev/null
cmake --build build -j"$jobs"
if [ -z "${QM_NO_SANITIZERS:-}" ]; then
  cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_SANITIZE=ON -DQM_BENCH=OFF -DQM_ASSET_TOOLS=ON >/dev/null
  cmake --build build-san -j"$jobs"
fi
if [ -z "${QM_NO_FUZZ:-}" ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_TESTS=OFF \
    -DQM_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs" --target fuzz_targets
fi

# One X server for every display test, up before the first test starts, on a display number it
# takes itself (scripts/start_xvfb.sh).
display=""
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if ! read -r display xvfb_pid < <(scripts/start_xvfb.sh); then
  echo "test.sh: could not start Xvfb" >&2
  exit 1
fi
export DISPLAY="$display"
export QM_REQUIRE_DISPLAY=1
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Display tests share one X server and read back what they drew; on a loaded machine a window can
# be late or covered. A test that fails is run once more; a fault fails both runs (ctest's log
# shows every first failure).
retry=(--repeat until-pass:2)
status=0
(cd build && ctest -j"$jobs" --output-on-failure --timeout 600 "${retry[@]}" "$@") || status=1
if [ -z "${QM_NO_SANITIZERS:-}" ]; then
  # Mesa's driver stays loaded to the end, so that the leak check sees its blocks as its own
  # (the helper goes before the sanitizer's runtime, which is told not to mind). The runtime's
  # record of dynamic thread-local blocks (kept by intercepting __tls_get_addr) can hold a bogus
  # block after the window is closed and opened again in one process (the restart test): the leak
  # check then read it and crashed at exit ("Tracer caught signal 11"). Without that record it
  # does not scan those blocks, which can only add leak reports, never hide one.
  (cd build-san &&
    LD_PRELOAD="$PWD/tests/libqm_keep_gl_driver.so" \
      ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0:intercept_tls_get_addr=0" \
      ctest -j"$jobs" --output-on-failure --timeout 1200 "${retry[@]}" "$@") || status=1
fi
if [ -z "${QM_NO_FUZZ:-}" ]; then
  (cd build-fuzz && ctest -j"$jobs" --output-on-failure -L fuzz "$@") || status=1
fi
exit $status
