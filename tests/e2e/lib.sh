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
# The game as the tests run it: on the null backend, every screen, sound and trace line without
# drawing a pixel. Tests that judge a picture draw it with offscreen OpenGL (Mesa on the CPU).
game() { "$GAME" --data "$DATA" --video none --audio none --windowed "$@"; }
game_drawn() { "$GAME" --data "$DATA" --video offscreen --audio none --windowed "$@"; }
# Runs whose screenshots (F3) are there for a person to look at draw only when KEEP_SHOTS names a
# folder to keep them in; otherwise they run on the null backend like the rest.
game_for_shots() { if [ -n "${KEEP_SHOTS:-}" ]; then game_drawn "$@"; else game "$@"; fi; }
# With KEEP_SHOTS: fails unless the user directory DIR holds N screenshots, and copies them there.
keep_shots() {
  [ -n "${KEEP_SHOTS:-}" ] || return 0
  local n
  n=$(ls "$1"/Scr*.bmp 2>/dev/null | wc -l)
  [ "$n" = "$2" ] || fail "$n screenshots, not $2"
  mkdir -p "$KEEP_SHOTS" && cp "$1"/Scr*.bmp "$KEEP_SHOTS"/
}
# u32 little-endian at an offset of a file
u32_at() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }

# The states a --trace file says the flow entered, one per line, in order.
flow_states() { awk '$2 == "flow" { print $3 }' "$1"; }
# Fails unless the trace entered the given states in this order (others may come between).
expect_states_in_order() {
  local trace=$1; shift
  local rest
  rest=$(flow_states "$trace" | tr '\n' ' ')
  for state in "$@"; do
    case " $rest" in
      *" $state "*) rest=${rest#*"$state "} ;;
      *) fail "$(basename "$trace"): no $state where expected; states: $(flow_states "$trace" | uniq | tr '\n' ' ')" ;;
    esac
  done
}
# A replay: "FRAME reading" lines, each argument one line.
write_replay() { local f=$1; shift; printf '%s\n' "$@" > "$f"; }
# A key pressed at a frame and let go two frames later.
press() { echo "$2 key down $1"; echo "$(( $2 + 2 )) key up $1"; }
# A click of the left button at (X, Y) at a frame: the pointer placed, the button pressed a frame
# later and let go three frames after that.
click() { echo "$1 pointer $2 $3"; echo "$(( $1 + 1 )) button down 1"; echo "$(( $1 + 4 )) button up 1"; }
