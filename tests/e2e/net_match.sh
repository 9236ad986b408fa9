#!/usr/bin/env bash
# Two game processes play a network match on 127.0.0.1: one started with --lobby-host=PORT, the
# other with --lobby-join 127.0.0.1:PORT, headless, with a fixed step and replays that skip the
# logos, click GO wherever it stands and press keys. They play a whole match and their match
# traces agree frame by frame. Then: killing the joining process mid-match brings the host back to
# player selection. net_lossy_link.sh runs the same match through a lossy, slow link.
#
# Only processes this script started are ended, by their ids.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PIDS=()
# SIGTERM closes a game like its window; one that has not gone 30 s later is killed.
stop_pid() {
  kill "$1" 2>/dev/null || return 0
  local end=$((SECONDS + 30))
  while kill -0 "$1" 2>/dev/null && ((SECONDS < end)); do sleep 1; done
  ! kill -9 "$1" 2>/dev/null || echo "process $1 ignored SIGTERM for 30 s: killed" >&2
  wait "$1" 2>/dev/null || true
}
stop_all() {
  local p
  for p in "${PIDS[@]}"; do stop_pid "$p"; done
  PIDS=()
}
trap 'stop_all; [[ ${KEEP_WORK:-} ]] || rm -rf "$WORK"' EXIT

free_udp_port() {
  python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# A side's replay: RETURN skips the logos; GO (320, 149 on player selection, inside the versus
# screen's GO as well) is clicked every 30 frames; the four keys are pressed now and then, on
# another rhythm for each side (SEED), mostly DOWN so that the pieces pile up and a match ends soon.
net_replay() {
  local file=$1 seed=$2 f
  {
    echo "# network match, side $seed"
    press RETURN 10
    for ((f = 200; f < 60000; f += 30)); do
      echo "$f pointer 320 149"
      echo "$f button down 1"
      echo "$((f + 2)) button up 1"
    done
    local keys=(DOWN UP DOWN LEFT DOWN UP DOWN RIGHT)
    for ((f = 213 + seed * 7; f < 60000; f += 41 + seed * 6)); do
      press "${keys[$(((f / 7 + seed) % 8))]}" "$f"
    done
  } | sort -n -s -k1,1 > "$file"
}

# The match frames of a trace, "MATCHFRAME HASH", in order.
match_lines() { grep -E '^[0-9]+ [0-9a-f]{16}$' "$1" 2>/dev/null || true; }
count_match_lines() { match_lines "$1" | wc -l; }

# The netcode a host offers (NETCODE: delay or rollback); the joining side takes the host's. This
# script and net_lossy_link.sh measure the lockstep, net_rollback*.sh the rollback.
NETCODE=${NETCODE:-delay}
# Writes the user directory's settings with the netcode chosen: a short run makes the file, and
# the netcode's word (offset 54, little-endian) is set in it.
choose_netcode() {
  local name=$1 value=0
  [[ $NETCODE == delay ]] && value=1
  mkdir -p "$WORK/$name/run"
  XDG_RUNTIME_DIR="$WORK/$name/run" "$GAME" --data "$DATA" --video none --audio none --windowed=1 --fixed-step 16 --frames 2 \
      --user-dir "$WORK/$name/user" > /dev/null 2>&1 || fail "the settings run of $name failed"
  local file="$WORK/$name/user/Settings/Zandrel3.cfg"
  [[ -f $file ]] || fail "no settings file at $file"
  printf "\\x$(printf %02x "$value")\\x00\\x00\\x00" | dd of="$file" bs=1 seek=54 conv=notrunc status=none
}

# Starts one side in the background: NAME, then its network option and value.
start_side() {
  local name=$1; shift
  mkdir -p "$WORK/$name/run"
  [[ -f $WORK/$name/user/Settings/Zandrel3.cfg ]] || choose_netcode "$name"
  XDG_RUNTIME_DIR="$WORK/$name/run" "$GAME" --data "$DATA" --video none --audio none --windowed=1 \
      --fixed-step 16 --frames 1000000 --user-dir "$WORK/$name/user" --replay "$WORK/$name.rec" \
      --trace "$WORK/$name.trace" "$@" > "$WORK/$name.log" 2>&1 &
  PIDS+=($!)
  eval "${name}_pid=$!"
}

# Waits (at most SECONDS) until COMMAND succeeds.
wait_for() {
  local seconds=$1; shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 1
  done
}
alive() { kill -0 "$1" 2>/dev/null; }
# The trace file is written in blocks: a state shows once more lines followed it.
entered() { grep -q " flow $2\$" "$1" 2>/dev/null; }
both_ended_a_match() { entered "$WORK/host.trace" MatchEndState && entered "$WORK/join.trace" MatchEndState; }
both_kept_a_replay() { [[ -f $WORK/host/user/Replays/000001.z3r && -f $WORK/join/user/Replays/000001.z3r ]]; }

# A whole match between the host and a joining side reaching it at JOIN_TARGET; the traces must
# agree for as far as both got.
play_whole_match() {
  local port=$1 join_target=$2
  net_replay "$WORK/host.rec" 1
  net_replay "$WORK/join.rec" 2
  start_side host "--lobby-host=$port"
  start_side join --lobby-join "$join_target"
  wait_for 600 both_ended_a_match || fail "no whole match within 10 minutes (host $(count_match_lines "$WORK/host.trace"), joining side $(count_match_lines "$WORK/join.trace") match frames)"
  wait_for 60 both_kept_a_replay || fail "a machine kept no replay of the network match"
  stop_all
  expect_states_in_order "$WORK/host.trace" MenuState SetupState VersusState MatchState MatchEndState
  expect_states_in_order "$WORK/join.trace" MenuState SetupState VersusState MatchState MatchEndState
  match_lines "$WORK/host.trace" > "$WORK/host.frames"
  match_lines "$WORK/join.trace" > "$WORK/join.frames"
  local n
  n=$(( $(wc -l < "$WORK/host.frames") < $(wc -l < "$WORK/join.frames") ? $(wc -l < "$WORK/host.frames") : $(wc -l < "$WORK/join.frames") ))
  ((n > 100)) || fail "only $n match frames in common"
  cmp -s <(head -n "$n" "$WORK/host.frames") <(head -n "$n" "$WORK/join.frames") ||
    fail "the two machines' match traces differ: $(diff <(head -n "$n" "$WORK/host.frames") <(head -n "$n" "$WORK/join.frames") | head -4 | tr '\n' ' ')"
  echo "$n match frames agree"
  # The lockstep's own figures, for whoever compares them with the link.
  grep -h " net match " "$WORK/host.trace" "$WORK/join.trace" | sed 's/^/  /' || true
}

[[ ${NET_MATCH_FUNCTIONS_ONLY:-} ]] && return 0

port=$(free_udp_port)
play_whole_match "$port" "127.0.0.1:$port"

# The joining process killed mid-match: the host notices (ENet's 10 s time-out at the latest) and
# goes back to player selection, where it waits for a new opponent.
rm -rf "$WORK/host" "$WORK/join" "$WORK"/*.trace
port=$(free_udp_port)
start_side host "--lobby-host=$port"
start_side join --lobby-join "127.0.0.1:$port"
host_in_match() { (($(count_match_lines "$WORK/host.trace") >= 300)); }
wait_for 600 host_in_match || fail "the match never got going"
kill -9 "$join_pid"
wait "$join_pid" 2>/dev/null || true
kept_lines=$(count_match_lines "$WORK/host.trace")
sleep 25
alive "$host_pid" || fail "the host ended when its opponent vanished"
stop_all
after_kill=$(awk -v after="$kept_lines" 'NF == 2 && $2 ~ /^[0-9a-f]+$/ { n++; next } n >= after && $2 == "flow" { print $3 }' "$WORK/host.trace")
[[ $'\n'$after_kill$'\n' == *$'\nSetupEnterState\n'* ]] ||
  fail "the host did not go back to player selection: $(flow_states "$WORK/host.trace" | tail -5 | tr '\n' ' ')"
echo "network match: ok"
