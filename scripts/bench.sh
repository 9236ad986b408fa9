#!/usr/bin/env bash
# scripts/bench.sh: builds and runs every benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for b in build/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $b"
  "$b"
done
