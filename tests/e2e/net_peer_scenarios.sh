#!/usr/bin/env bash
# The game, headless, against a scripted opponent of the tests' own (build/tests/net-test-peer,
# tests/net/test_peer_main.cpp) on 127.0.0.1, under each netcode (DELAY, the lockstep, and
# ROLLBACK; NETCODES picks them). The peer plays along to a match and then follows its script; for
# every scenario of the table the game must end with status 0 when its frames run out, its trace
# must show the expected lines in order (result and flow) and none of the forbidden ones, the
# frame count must keep rising while it waits, a peer dropped for its silence must be dropped
# within 11 s of the wait's clock, and its resident memory (its peak, at the end) must stay within
# a few MiB of the clean run's.
#
# The 10 s silence rule: waiting frames are spaced by the fixed step in real time and the wait
# counts the fixed step per frame, so a silent peer is dropped after 625 frames at 16 ms, on any
# machine, and never before 10 s of real time have passed. Under --fixed-step every frame of a
# network game is spaced so, which makes the frame budgets below a measure of real time: however
# slowly the machine runs the peer, the game gives it that long.
#
# Only processes this script started are ended, by their ids.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PEER=$(dirname "$GAME")/tests/net-test-peer
[[ -x $PEER ]] || fail "no test peer at $PEER"
TURNS=40
RSS_SLACK_KB=$((8 * 1024))

# name | the game's side | the peer's script | frames the game runs | expected trace lines, in
# order (extended regexes, ";") | lines that must not be there. A line starting "D:" or "R:" counts
# under DELAY or ROLLBACK only. The game's own board is 1 when it hosts, 2 when it joins. Every run
# has some 1,000 frames (16 s) to spare beyond what an idle machine needs under the slower netcode
# (ROLLBACK, where the peer's turns are ten frames); what follows the expected lines (more matches,
# menus) costs little.
SCENARIOS=(
  "clean|host|play|2000|net players [A-Z0-9 ]+ / KORVA;result winner 1;flow SetupEnterState;flow VersusEnterState;R:net rollback .* dropped 0|net wait over lost"
  "silent|host|silent|2500|net waiting 1 s;net waiting 9 s;net wait over lost after 10000 ms;result winner 1;flow SetupEnterState|net waiting 11 s"
  "quit-silent|join|quit-silent|1900|result winner 2;flow VersusState|net wait over lost"
  "disconnect|host|disconnect|1800|result winner 1;flow SetupEnterState|"
  "flood|join|flood|1800|result winner 2;flow MenuEnterState|"
  "wrong-hash|host|wrong-hash|2200|net desync;result winner 1|"
  "oversized|join|oversized|1800|net players W{14} / [A-Z0-9 ]+;result winner 2|"
  "menu|host|menu|3000|D:net waiting 1 s;D:net waiting 12 s;D:net wait over done;result winner 1|net wait over lost;R:net waiting 2 s"
  "stale-ack|join|stale-ack|2200|result winner 2;R:net rollback .* dropped [1-9][0-9]*|net waiting 3 s"
  "other-match|host|other-match|2200|result winner 1;R:net rollback .* dropped [1-9][0-9]*|net waiting 3 s"
)
NETCODES=${NETCODES:-delay rollback}

PIDS=()
stop_all() {
  local p
  for p in "${PIDS[@]}"; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  PIDS=()
}
trap 'stop_all; [[ ${KEEP_WORK:-} ]] || rm -rf "$WORK"' EXIT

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

# The items of a ";" list that count under NETCODE, without their "D:"/"R:" marks.
lines_for() {
  local item
  IFS=';' read -ra items <<< "$1"
  for item in "${items[@]}"; do
    case $item in
      D:*) [[ $2 == delay ]] && echo "${item#D:}" ;;
      R:*) [[ $2 == rollback ]] && echo "${item#R:}" ;;
      "") ;;
      *) echo "$item" ;;
    esac
  done
  return 0
}

# The lines (regexes, each up to a blank or the line's end, one per line of $2) must come in this
# order in the trace. LAST_AT: the frame of the last one.
expect_lines_in_order() {
  local trace=$1 expected=$2 rest line
  rest=$(cat "$trace")
  LAST_AT=0
  while IFS= read -r line; do
    [[ $line ]] || continue
    local at
    at=$(grep -n -m1 -E "^[0-9]+ $line( |\$)" <<< "$rest" | cut -d: -f1) || true
    [[ $at ]] || return 1
    LAST_AT=$(sed -n "${at}p" <<< "$rest" | cut -d' ' -f1)
    rest=$(tail -n "+$((at + 1))" <<< "$rest")
  done <<< "$expected"
}

declare -A RSS
# A short run writes a settings file once per netcode, its netcode word (offset 54: 1 DELAY,
# 0 ROLLBACK) set; every scenario starts from it. A game that joins plays the peer's choice.
make_template() {
  local netcode=$1 value=0
  [[ $netcode == delay ]] && value=1
  local template="$WORK/template-$netcode"
  mkdir -p "$template/run"
  XDG_RUNTIME_DIR="$template/run" "$GAME" --data "$DATA" --video none --audio none --windowed=1 --fixed-step 16 \
      --frames 2 --user-dir "$template/user" > /dev/null 2>&1 || fail "the settings run failed"
  printf "\\x$(printf %02x "$value")\\x00\\x00\\x00" | dd of="$template/user/Settings/Zandrel3.cfg" bs=1 seek=54 conv=notrunc status=none
}

run_scenario() {
  local netcode=$1 name=$2 side=$3 script=$4 frames=$5 expected=$6 forbidden=$7
  local dir="$WORK/$netcode-$name" port
  mkdir -p "$dir/run"
  cp -r "$WORK/template-$netcode/user" "$dir/user"
  port=$(free_udp_port)
  scenario_replay "$dir/game.rec" "$frames"
  local game_net=(--lobby-host="$port") peer_role=join
  if [[ $side == join ]]; then game_net=(--lobby-join "127.0.0.1:$port"); peer_role=host; fi
  # The peer is there first: it hosts before the game looks for it, or knocks until the game
  # hosts, so the game meets it as early as it can.
  "$PEER" "$peer_role" "$port" "$script" "$TURNS" "$netcode" > "$dir/peer.log" 2>&1 &
  PIDS+=($!)
  sleep 0.3
  XDG_RUNTIME_DIR="$dir/run" "$GAME" --data "$DATA" --video none --audio none --windowed=1 \
      --fixed-step 16 --frames "$frames" --user-dir "$dir/user" --replay "$dir/game.rec" \
      --trace "$dir/game.trace" "${game_net[@]}" > "$dir/game.log" 2>&1 &
  local game=$!
  PIDS+=($game)
  # Its resident memory at the end: the peak (VmHWM) read last before it exits. The current figure
  # is no measure there, since a sample may fall into the shutdown, which frees most of it.
  local rss=0 now start=$SECONDS
  while kill -0 "$game" 2>/dev/null; do
    now=$(awk '/^VmHWM/ { print $2 }' "/proc/$game/status" 2>/dev/null) || true
    [[ $now ]] && rss=$now
    sleep 0.25
  done
  local status=0
  wait "$game" || status=$?
  stop_all
  RSS[$netcode-$name]=$rss
  local trace="$dir/game.trace" shown
  shown=$(grep -v -E '^[0-9]+ [0-9a-f]{16}$' "$trace" | tail -25 | tr '\n' '|')
  echo "$netcode $name: status $status, $((SECONDS - start)) s, peak resident ${rss} kB, peer: $(tr '\n' ';' < "$dir/peer.log")"
  ((status == 0)) || fail "$netcode $name: the game ended with status $status: $(tail -3 "$dir/game.log" | tr '\n' ' ')"
  expect_lines_in_order "$trace" "$(lines_for "$expected" "$netcode")" ||
    fail "$netcode $name: expected '$(lines_for "$expected" "$netcode" | tr '\n' ';')'; trace: $shown"
  local line
  while IFS= read -r line; do
    [[ $line ]] || continue
    ! grep -q -E "^[0-9]+ $line( |\$)" "$trace" || fail "$netcode $name: '$line' should not be there; trace: $shown"
  done <<< "$(lines_for "$forbidden" "$netcode")"
  if grep -q ' net waiting ' "$trace"; then
    frames_rise "$trace" ' net waiting ' || fail "$netcode $name: the frame count stood still during a wait"
  fi
  local lost
  lost=$(awk '$3 == "wait" && $4 == "over" && $5 == "lost" { print $7 }' "$trace" | sort -n | tail -1)
  [[ -z $lost ]] || ((lost <= 11000)) || fail "$netcode $name: a silent peer was dropped only after $lost ms"
  # The summary's columns: the waiting line seen, a drop and after how long, the winner and the
  # scores of the result.
  local waited=no dropped=- result
  grep -q ' net waiting 1 s$' "$trace" && waited=yes
  [[ $lost ]] && dropped="${lost} ms"
  result=$(grep -m1 ' result winner ' "$trace" | cut -d' ' -f3-) || true
  SUMMARY+=("$(printf '%-12s %-9s waiting line: %-3s  drop: %-9s  %-28s (done at frame %s of %s)' "$name" "$netcode" "$waited" \
      "$dropped" "${result:-no result}" "$LAST_AT" "$frames")")
}

SUMMARY=()
for netcode in $NETCODES; do
  make_template "$netcode"
  for row in "${SCENARIOS[@]}"; do
    IFS='|' read -r name side script frames expected forbidden <<< "$row"
    [[ -z ${ONLY:-} || " $ONLY " == *" $name "* ]] || continue
    run_scenario "$netcode" "$name" "$side" "$script" "$frames" "$expected" "$forbidden"
  done
done
printf '%s\n' "${SUMMARY[@]}"

# A desync leaves its file behind; nothing grew memory beyond the clean run's.
for netcode in $NETCODES; do
  [[ ! -d $WORK/$netcode-wrong-hash || -s $WORK/$netcode-wrong-hash/user/Desync.trace ]] || fail "$netcode wrong-hash: no Desync.trace"
done
# A sanitizer build keeps freed memory in quarantine, so its resident size says nothing of growth.
sanitized=0
grep -q 'ZANDREL_SANITIZE:BOOL=ON' "$(dirname "$GAME")/CMakeCache.txt" 2>/dev/null && sanitized=1
for key in "${!RSS[@]}"; do
  ((sanitized)) && break
  clean=${RSS[${key%%-*}-clean]:-}
  [[ $clean ]] || continue
  diff=$(( RSS[$key] - clean ))
  (( diff < RSS_SLACK_KB )) || fail "$key: peak resident memory ${RSS[$key]} kB, clean run $clean kB"
done
echo "network scenarios: ok"
