#!/usr/bin/env bash
# scripts/fuzz.sh NAME [SECONDS]: builds the libFuzzer targets with clang and fuzzes one of them,
# starting from (and adding to a copy of) its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/fuzz.sh NAME [SECONDS]}
seconds=${2:-60}
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZANDREL_FUZZ=ON -DZANDREL_SANITIZE=ON \
    -DZANDREL_BUILD_GAME=OFF -DZANDREL_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "fuzz_${name}"
work=build-fuzz/corpus-${name}
mkdir -p "$work"
cp -n fuzz/"${name}"/corpus/* "$work"/ 2>/dev/null || true
build-fuzz/fuzz/fuzz_"${name}" "$work" -max_total_time="$seconds"
