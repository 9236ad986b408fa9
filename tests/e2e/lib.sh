# Shared helpers for the end-to-end scripts: sourced, not run.
set -euo pipefail
GAME=$1
DATA=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# A private runtime directory: the single-instance lock of one test never meets another's.
export XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*" >&2; exit 1; }
game() { "$GAME" --data "$DATA" --video offscreen --audio none --windowed "$@"; }
# u32 little-endian at an offset of a file
u32_at() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
