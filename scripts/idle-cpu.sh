#!/usr/bin/env bash
# scripts/idle-cpu.sh [BUILD_DIR]: how much of one core the game takes on a still title menu.
#
# Starts the game (BUILD_DIR/zandrel3, default build/) in a window on a private Xvfb display, waits
# until the flow reaches the title menu, lets it settle for 5 s, then measures the CPU time of the
# whole process over 20 s and prints it as a share of one core. A figure to compare between
# changes, not a test: it depends on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
game=$build/zandrel3
[ -x "$game" ] || { echo "no game at $game: build it first (scripts/build.sh $build)" >&2; exit 2; }
command -v Xvfb >/dev/null || scripts/install-deps.sh
settle=5 measure=20 menu_wait=15

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -z "$game_pid" ] || { kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; }
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/run # a lock of our own: other copies of the game may be running
mkdir -p "$XDG_RUNTIME_DIR"

# A display number nobody uses: Xvfb picks it and writes it to the file.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
unset SDL_VIDEODRIVER

# A key on the first logo skips to the last one; the logos keep time by the clock, so the title
# menu stands well within menu_wait seconds even on a busy machine.
printf '5 key down SPACE\n7 key up SPACE\n' >"$work/skip-logos.rec"
"$game" --data "$build/data" --user-dir "$work/user" --audio none --windowed=1 \
    --replay "$work/skip-logos.rec" --trace "$work/trace" >"$work/game.log" 2>&1 &
game_pid=$!
alive() { kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early: $(cat "$work/game.log")" >&2; exit 1; }; }
for _ in $(seq $((menu_wait * 10))); do
  alive
  # The trace reaches the file in blocks, so the menu may stand before it shows here.
  grep -q " flow MenuState$" "$work/trace" 2>/dev/null && break
  sleep 0.1
done
sleep "$settle"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep "$measure"
after=$(cpu_ticks)
alive
# Closing the game writes out the rest of the trace, which names the screen that was measured.
kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=""
screen=$(awk '$2 == "flow" { s = $3 } END { print s }' "$work/trace")
[ "$screen" = MenuState ] && screen="title menu" || screen="$screen screen (not the title menu)"
awk -v t=$((after - before)) -v hz="$hz" -v s="$measure" -v screen="$screen" \
    'BEGIN { printf "idle CPU on the %s: %.1f %% of one core (%.2f s of CPU in %d s)\n", screen, 100 * t / hz / s, t / hz, s }'
