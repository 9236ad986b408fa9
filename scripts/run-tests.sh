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
run() { ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" --timeout 600 "$@"; }
# Runs that open an OpenGL context (the gl suite and the whole game) are checked for memory errors
# but not for leaks: Mesa unloads its driver at exit, so what it keeps for the process's life shows
# as leaks that can be neither attributed nor suppressed by name.
# Under the sanitizers the tours of the whole game (label long) would take most of the CI's time;
# scripts/soak.sh runs the demo for as long as one likes on that build instead.
skip_long=()
if grep -q 'ZANDREL_SANITIZE:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null; then skip_long=(-LE long); fi
status=0
run -LE 'gl|e2e' || status=$?
ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} run -L 'gl|e2e' "${skip_long[@]}" || status=$?
exit $status
