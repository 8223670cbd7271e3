#!/usr/bin/env bash
# Sets up the machine, builds and runs the whole test suite. Every test program and the fuzz drivers are
# built once, with AddressSanitizer and UndefinedBehaviorSanitizer, into build-sanitize/ and run there; any
# sanitizer report fails the run. The programs labelled "plain", whose checks of peak memory or of the heap
# mean nothing under the sanitizers, are then built as the program is, into build/, and run again.
# Extra arguments go to both ctest runs (for example -L platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

SANITIZE_DIR=${SANITIZE_DIR:-build-sanitize}
BUILD_DIR=$SANITIZE_DIR CMAKE_ARGS="-DZKW_SANITIZE=ON -DBUILD_SHARED_LIBS=ON ${CMAKE_ARGS:-}" bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
# Many tests wait on the stand-in centre, so twice as many run at once as there are cores.
JOBS=$(( $(nproc) * 2 ))
ctest --test-dir "$SANITIZE_DIR" --output-on-failure -j "$JOBS" "$@"

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$(nproc)" --target zkw_plain_tests
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" -L plain "$@"
