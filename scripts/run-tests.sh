#!/usr/bin/env bash
# scripts/run-tests.sh BUILD_DIR: runs every registered test of a build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
# Tests run headless: no display, no sound card.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" --timeout 600
