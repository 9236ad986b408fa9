#!/usr/bin/env bash
# The game, headless, against a scripted opponent of the tests' own (build/tests/net-test-peer,
# tests/net/test_peer_main.cpp) on 127.0.0.1. The peer plays along to a match and then follows its
# script; for every scenario of the table the game must end with status 0 when its frames run out,
# its trace must show the expected lines in order (result and flow), the frame count must keep
# rising while it waits, and its resident memory (its peak, at the end) must stay within a few MiB
# of the clean run's.
#
# The 10 s silence rule: waiting frames are spaced by the fixed step in real time and the wait
# counts the fixed step per frame, so a silent peer is dropped after 625 frames at 16 ms, on any
# machine, and never before 10 s of real time have passed.
#
# Only processes this script started are ended, by their ids.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PEER=$(dirname "$GAME")/tests/net-test-peer
[[ -x $PEER ]] || fail "no test peer at $PEER"
TURNS=40
RSS_SLACK_KB=$((8 * 1024))

# name | the game's side | the peer's script | frames the game runs | expected trace lines, in
# order (extended regexes, ";"). The game's own board is 1 when it hosts, 2 when it joins. How many
# frames pass before the peer has connected depends on how fast the machine runs the menus (on the
# null backend, hundreds a second), so every run has some 2,000 frames to spare; what follows the
# expected lines (more matches, menus) costs little.
SCENARIOS=(
  "clean|host|play|3400|net players [A-Z0-9 ]+ / KORVA;result winner 1;flow SetupEnterState;flow VersusEnterState"
  "silent|host|silent|3700|net waiting 1 s;net waiting 9 s;net wait over lost after 10000 ms;result winner 1;flow SetupEnterState"
  "quit-silent|join|quit-silent|3200|result winner 2;flow VersusState"
  "disconnect|host|disconnect|3300|result winner 1;flow SetupEnterState"
  "flood|join|flood|3300|result winner 2;flow MenuEnterState"
  "wrong-hash|host|wrong-hash|3200|net desync;result winner 1"
  "oversized|join|oversized|3200|net players W{14} / [A-Z0-9 ]+;result winner 2"
)

PIDS=()
stop_all() {
  local p
  for p in "${PIDS[@]}"; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  PIDS=()
}
trap 'stop_all; rm -rf "$WORK"' EXIT

free_udp_port() {
  python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# RETURN skips the logos; GO (320, 149) is clicked every 30 frames, on player selection and on the
# versus and results screens; the local board gets a few presses now and then.
scenario_replay() {
  local f
  {
    press RETURN 10
    for ((f = 140; f < $2; f += 30)); do click "$f" 320 149; done
    for ((f = 230; f < $2; f += 47)); do press LEFT "$f"; done
  } | sort -n -s -k1,1 > "$1"
}

# The trace's lines that match REGEX must have rising frame numbers, and there must be some.
frames_rise() {
  awk -v re="$2" '$0 ~ re { if (seen && $1 <= last) bad = 1; last = $1; seen = 1 } END { exit !(seen && !bad) }' "$1"
}

# The lines (regexes, each up to a blank or the line's end) must come in this order in the trace.
expect_lines_in_order() {
  local trace=$1 expected=$2 rest line
  rest=$(cat "$trace")
  IFS=';' read -ra lines <<< "$expected"
  for line in "${lines[@]}"; do
    local at
    at=$(grep -n -m1 -E "^[0-9]+ $line( |\$)" <<< "$rest" | cut -d: -f1) || true
    [[ $at ]] || return 1
    rest=$(tail -n "+$((at + 1))" <<< "$rest")
  done
}

declare -A RSS
# The scripted peer speaks the lockstep, so a game that hosts it offers DELAY: a short run writes
# a settings file once, its netcode word (offset 54) is set to 1, and every scenario starts from it.
TEMPLATE="$WORK/template"
mkdir -p "$TEMPLATE/run"
XDG_RUNTIME_DIR="$TEMPLATE/run" "$GAME" --data "$DATA" --video none --audio none --windowed=1 --fixed-step 16 \
    --frames 2 --user-dir "$TEMPLATE/user" > /dev/null 2>&1 || fail "the settings run failed"
printf '\x01\x00\x00\x00' | dd of="$TEMPLATE/user/Settings/Zandrel3.cfg" bs=1 seek=54 conv=notrunc status=none

run_scenario() {
  local name=$1 side=$2 script=$3 frames=$4 expected=$5
  local dir="$WORK/$name" port
  mkdir -p "$dir/run"
  cp -r "$TEMPLATE/user" "$dir/user"
  port=$(free_udp_port)
  scenario_replay "$dir/game.rec" "$frames"
  local game_net=(--lobby-host="$port") peer_role=join
  if [[ $side == join ]]; then game_net=(--lobby-join "127.0.0.1:$port"); peer_role=host; fi
  # The peer is there first: it hosts before the game looks for it, or knocks until the game
  # hosts, so the game meets it as early as it can.
  "$PEER" "$peer_role" "$port" "$script" "$TURNS" > "$dir/peer.log" 2>&1 &
  PIDS+=($!)
  sleep 0.3
  XDG_RUNTIME_DIR="$dir/run" "$GAME" --data "$DATA" --video none --audio none --windowed=1 \
      --fixed-step 16 --frames "$frames" --user-dir "$dir/user" --replay "$dir/game.rec" \
      --trace "$dir/game.trace" "${game_net[@]}" > "$dir/game.log" 2>&1 &
  local game=$!
  PIDS+=($game)
  # Its resident memory at the end: the peak (VmHWM) read last before it exits. The current figure
  # is no measure there, since a sample may fall into the shutdown, which frees most of it.
  local rss=0 now
  while kill -0 "$game" 2>/dev/null; do
    now=$(awk '/^VmHWM/ { print $2 }' "/proc/$game/status" 2>/dev/null) || true
    [[ $now ]] && rss=$now
    sleep 0.25
  done
  local status=0
  wait "$game" || status=$?
  stop_all
  RSS[$name]=$rss
  echo "$name: status $status, peak resident ${rss} kB, peer: $(tr '\n' ';' < "$dir/peer.log")"
  ((status == 0)) || fail "$name: the game ended with status $status: $(tail -3 "$dir/game.log" | tr '\n' ' ')"
  expect_lines_in_order "$dir/game.trace" "$expected" ||
    fail "$name: expected '$expected'; trace: $(grep -v -E '^[0-9]+ [0-9a-f]{16}$' "$dir/game.trace" | tail -25 | tr '\n' '|')"
  if grep -q ' net waiting ' "$dir/game.trace"; then
    frames_rise "$dir/game.trace" ' net waiting ' || fail "$name: the frame count stood still during a wait"
  fi
}

for row in "${SCENARIOS[@]}"; do
  IFS='|' read -r name side script frames expected <<< "$row"
  run_scenario "$name" "$side" "$script" "$frames" "$expected"
done

# A desync leaves its file behind; the peer that went silent was waited for, with the line, for
# 10 s of its fixed steps; nothing grew memory beyond the clean run's.
[[ -s $WORK/wrong-hash/user/Desync.trace ]] || fail "wrong-hash: no Desync.trace"
# A sanitizer build keeps freed memory in quarantine, so its resident size says nothing of growth.
sanitized=0
grep -q 'ZANDREL_SANITIZE:BOOL=ON' "$(dirname "$GAME")/CMakeCache.txt" 2>/dev/null && sanitized=1
for name in "${!RSS[@]}"; do
  ((sanitized)) && break
  diff=$(( RSS[$name] - RSS[clean] ))
  (( diff < RSS_SLACK_KB )) || fail "$name: peak resident memory ${RSS[$name]} kB, clean run ${RSS[clean]} kB"
done
echo "network scenarios: ok"
