#!/usr/bin/env bash
# scripts/soak.sh MINUTES [BUILD_DIR]: the computer-against-computer demonstration for MINUTES of
# game time, headless, as fast as the machine allows (--fixed-step 16: 3750 frames a game minute).
#
# A replay skips the logos and presses F2 on the title menu; the demo then runs on by itself. The
# resident memory is sampled every game minute; at the end the script prints the growth after the
# first five minutes (start-up and the first screens fill caches), the matches played and the
# screens visited, all read from the game's --trace. It fails on a sanitizer report, a crash, a
# growth of 5 MiB or more, no match at all, or a screen that held for 10 game minutes (stuck).
#
# Run it under `nice -n 15` on a shared machine: it keeps one core busy for the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/soak.sh MINUTES [BUILD_DIR]"
minutes=${1:?$usage}
build=${2:-build}
[[ $minutes =~ ^[0-9]+$ && $minutes -gt 0 ]] || { echo "$usage" >&2; exit 2; }
game=$build/zandrel3
[ -x "$game" ] || { echo "no game at $game: build it first (scripts/build.sh $build)" >&2; exit 2; }
frames_per_minute=3750 growth_limit_kib=$((5 * 1024)) stuck_minutes=10

work=$(mktemp -d)
game_pid=""
cleanup() {
  [ -z "$game_pid" ] || { kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/run # a lock of our own: other copies of the game may be running
mkdir -p "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Mesa draws on the CPU here; one thread of it, so that the soak keeps to one core.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# Memory errors and undefined behaviour end the run with a report. Leaks are not asked for: Mesa
# keeps memory for the process's life that shows as leaks at exit (see scripts/run-tests.sh).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
sanitized=no
if ldd "$game" 2>/dev/null | grep libasan >/dev/null; then sanitized=yes; fi

run_game() { # run_game USER_DIR TRACE FRAMES [more options], in a subshell of its own: it becomes the game
  local user=$1 trace=$2 frames=$3; shift 3
  exec "$game" --data "$build/data" --user-dir "$user" --video offscreen --audio none --windowed=1 \
      --fixed-step 16 --trace "$trace" --frames "$frames" "$@"
}

# 1. Where the title menu stands: a short run that skips the logos with a key. Under a fixed step
#    the same replay reaches it at the same frame every time.
skip_logos="5 key down SPACE
7 key up SPACE"
echo "$skip_logos" >"$work/probe.rec"
(run_game "$work/probe-user" "$work/probe.trace" 1500 --replay "$work/probe.rec") >"$work/probe.log" 2>&1 ||
  { echo "the probe run failed:" >&2; cat "$work/probe.log" >&2; exit 1; }
menu=$(awk '$2 == "flow" && $3 == "MenuState" { print $1; exit }' "$work/probe.trace")
[ -n "$menu" ] || { echo "no title menu within 1500 frames; states: $(awk '$2 == "flow" { printf "%s ", $3 }' "$work/probe.trace")" >&2; exit 1; }
# F2 once the menu's fade-in has settled; a second press would end the demo again.
printf '%s\n%d key down F2\n%d key up F2\n' "$skip_logos" $((menu + 60)) $((menu + 62)) >"$work/demo.rec"

# 2. The soak. While it runs, the trace tells how far the game has come: a flow or match-start line
#    carries the frame, a match line the match's own frame since its start (one a screen frame).
#    The game runs half a minute beyond the last one, so that the trace, which reaches the file in
#    blocks, shows the last minute passing while the game is still there to be measured.
total=$((minutes * frames_per_minute))
echo "soak: $minutes game minutes ($total frames) of $game, sanitizers: $sanitized" >&2
run_game "$work/user" "$work/trace" $((total + frames_per_minute / 2)) --replay "$work/demo.rec" >"$work/game.log" 2>&1 &
game_pid=$!
offset=0 estimate=0 seed=0 next_minute=1
samples=()
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null || true; }
while kill -0 "$game_pid" 2>/dev/null; do
  size=$(stat -c %s "$work/trace" 2>/dev/null || echo 0)
  if [ "$size" -gt "$offset" ]; then
    # Only whole lines; a line still being written comes with the next look.
    tail -c +$((offset + 1)) "$work/trace" >"$work/chunk"
    head -n "$(tr -cd '\n' <"$work/chunk" | wc -c)" "$work/chunk" >"$work/lines"
    offset=$((offset + $(wc -c <"$work/lines")))
    read -r estimate seed < <(awk -v est="$estimate" -v seed="$seed" '
        $2 == "flow" || ($2 == "match" && $3 == "seed") { if ($1 > est) est = $1; if ($3 == "seed") seed = $1; next }
        NF == 2 && $2 ~ /^[0-9a-f]+$/ { if (seed + $1 > est) est = seed + $1 }
        END { print est, seed }' "$work/lines")
  fi
  while [ "$estimate" -ge $((next_minute * frames_per_minute)) ] && [ "$next_minute" -le "$minutes" ]; do
    rss=$(rss_kib)
    [ -z "$rss" ] || samples+=("$next_minute $rss")
    next_minute=$((next_minute + 1))
  done
  sleep 1
done
status=0
wait "$game_pid" || status=$?
game_pid=""

# 3. What the run did.
failed=()
[ "$status" -eq 0 ] || failed+=("the game exited with status $status")
if grep -qE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$work/game.log"; then
  failed+=("a sanitizer report")
  grep -m1 -A20 -E 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$work/game.log" >&2
fi
echo "minute  resident memory"
for s in "${samples[@]}"; do
  read -r m kib <<<"$s"
  printf '%6d  %8.1f MiB\n' "$m" "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')"
done
base=$(printf '%s\n' "${samples[@]}" | awk '$1 == 5 { print $2 }')
last=$(printf '%s\n' "${samples[@]}" | tail -1 | awk '{ print $2 }')
if [ -n "$base" ] && [ -n "$last" ] && [ "$minutes" -gt 5 ]; then
  growth=$((last - base))
  printf 'memory growth after minute 5: %+.1f MiB\n' "$(awk -v k="$growth" 'BEGIN { print k / 1024 }')"
  if [ "$sanitized" = yes ]; then
    echo "  (not judged: the sanitizer keeps freed memory aside in its quarantine)"
  elif [ "$growth" -ge "$growth_limit_kib" ]; then
    failed+=("memory grew by 5 MiB or more after minute 5")
  fi
else
  echo "memory growth after minute 5: not measured (needs more than 5 minutes)"
fi
started=$(awk '$2 == "match" && $3 == "seed"' "$work/trace" | wc -l)
ended=$(awk '$2 == "flow" && $3 == "MatchEndState"' "$work/trace" | wc -l)
echo "matches played: $ended ended, $started started"
[ "$started" -gt 0 ] || failed+=("no match was played")
# A screen is visited when the flow enters the state that runs its frames (LogoState, MenuState,
# MatchState, ...), not the steps that build, fade or leave it.
awk '$2 == "flow" && $3 ~ /^[A-Za-z]+State$/ && $3 !~ /Enter|Paused|Fade|Next|Accept|Done|Reject|Start|Quit/ {
       n[substr($3, 1, length($3) - 5)]++; visits++ }
     END { printf "screens visited: %d (", visits; sep = ""; for (s in n) { printf "%s%s %d", sep, s, n[s]; sep = ", " } print ")" }' "$work/trace"
longest=$(awk -v end=$((total + frames_per_minute / 2)) '$2 == "flow" { if (state != "" && $1 - from > most) { most = $1 - from; which = state } state = $3; from = $1 }
     END { if (end - from > most) { most = end - from; which = state } print most, which }' "$work/trace")
read -r longest_frames longest_state <<<"$longest"
printf 'longest stay in one state: %s, %.1f game minutes\n' "$longest_state" "$(awk -v f="$longest_frames" -v m="$frames_per_minute" 'BEGIN { print f / m }')"
[ "$longest_frames" -lt $((stuck_minutes * frames_per_minute)) ] || failed+=("$longest_state held for $stuck_minutes game minutes or more")

if [ ${#failed[@]} -gt 0 ]; then
  printf 'soak FAILED: %s\n' "${failed[@]}" >&2
  tail -20 "$work/game.log" >&2
  exit 1
fi
echo "soak: ok"
