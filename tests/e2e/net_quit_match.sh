#!/usr/bin/env bash
# Two game processes play a network match on 127.0.0.1 and the joining side quits it through its
# exit menu: both traces must name the same winner, the host's board, with the same scores (both
# score the match at the frame the quit names). Then the window of a side that waits for its peer
# is closed (SIGTERM): it ends at once through QuitState, in order, with status 0. All of it under
# each netcode (NETCODES: delay rollback).
#
# The frame at which the joining side reaches its match depends on how fast the two processes
# meet, so a first run finds it and the second run quits some 300 frames (about 5 s: a network
# game's frames are spaced by the fixed step in real time) later, while no piece has been moved
# and the match is surely still on.
#
# Only processes this script started are ended, by their ids.
NET_MATCH_FUNCTIONS_ONLY=1 source "$(dirname "${BASH_SOURCE[0]}")/net_match.sh"

# Skips the logos and clicks GO (320, 149) every 30 frames; EXTRA lines are added as they stand.
quit_replay() {
  local file=$1 f
  shift
  {
    press RETURN 10
    for ((f = 200; f < 60000; f += 30)); do click "$f" 320 149; done
    printf '%s\n' "$@"
  } | sort -n -s -k1,1 > "$file"
}

first_frame_of() { awk -v s="$2" '$2 == "flow" && $3 == s { print $1; exit }' "$1" 2>/dev/null; }

quit_under_netcode() {
  NETCODE=$1
  # 1. Where the joining side's match begins.
  port=$(free_udp_port)
  quit_replay "$WORK/host.rec"
  quit_replay "$WORK/join.rec"
  start_side host "--lobby-host=$port"
  start_side join --lobby-join "127.0.0.1:$port"
  join_in_match() { [[ $(first_frame_of "$WORK/join.trace" MatchState) ]] && (($(count_match_lines "$WORK/join.trace") > 50)); }
  wait_for 300 join_in_match || fail "the probe's match never got going"
  stop_all
  match_at=$(first_frame_of "$WORK/join.trace" MatchState)
  echo "the joining side's match began at frame $match_at"

  # 2. The same again; the joining side opens its exit menu and quits the match (the menu's last
  # row, 49 pixels under the centre), at a frame that misses the GO clicks.
  rm -rf "$WORK/host" "$WORK/join" "$WORK"/*.trace
  escape_at=$((match_at + 300))
  quit_at=$(( (escape_at + 20) / 30 * 30 + 215 ))
  quit_replay "$WORK/host.rec"
  quit_replay "$WORK/join.rec" "$(press ESCAPE "$escape_at")" "$(click "$quit_at" 320 289)"
  port=$(free_udp_port)
  start_side host "--lobby-host=$port"
  start_side join --lobby-join "127.0.0.1:$port"
  both_scored() { grep -q ' result winner ' "$WORK/host.trace" 2>/dev/null && grep -q ' result winner ' "$WORK/join.trace" 2>/dev/null; }
  wait_for 300 both_scored || fail "no result on both sides: $(flow_states "$WORK/join.trace" | uniq | tail -8 | tr '\n' ' ')"
  expect_states_in_order "$WORK/join.trace" MatchState MatchPausedState MatchEndState VersusEnterState
  host_result=$(grep -m1 ' result winner ' "$WORK/host.trace" | cut -d' ' -f2-)
  join_result=$(grep -m1 ' result winner ' "$WORK/join.trace" | cut -d' ' -f2-)
  echo "host: $host_result; joining side: $join_result"
  [[ $host_result == "result winner 1 "* ]] || fail "the host, who stayed, did not win: $host_result"
  [[ $join_result == "result winner 1 "* ]] || fail "the quitting side names another winner: $join_result"
  [[ $host_result == "$join_result" ]] || fail "the two machines count different scores"

  # 3. The host waits at its turn end for a peer that no longer plays (SIGSTOP: connected, silent);
  # closing its window (SIGTERM) during the wait ends it through QuitState, status 0. The trace is
  # written in blocks, so it is read once the host has ended.
  rm -rf "$WORK/host" "$WORK/join" "$WORK"/*.trace
  quit_replay "$WORK/host.rec"
  quit_replay "$WORK/join.rec"
  port=$(free_udp_port)
  start_side host "--lobby-host=$port"
  start_side join --lobby-join "127.0.0.1:$port"
  host_in_match() { (($(count_match_lines "$WORK/host.trace") > 100)); }
  wait_for 300 host_in_match || fail "the third match never got going"
  kill -STOP "$join_pid"
  sleep 4
  kill -TERM "$host_pid"
  status=0
  wait "$host_pid" || status=$?
  kill -CONT "$join_pid"
  ((status == 0)) || fail "the host ended with status $status after SIGTERM during a wait"
  grep -q ' net waiting 2 s$' "$WORK/host.trace" || fail "the host did not show that it waits"
  grep -q ' net wait over closed after ' "$WORK/host.trace" || fail "the host's wait did not end by the closed window"
  # Nothing ran after the wait but QuitState, and its shutdown saved the settings.
  after_wait=$(awk '/ net wait over closed / { on = 1; next } on && $2 == "flow" { print $3 }' "$WORK/host.trace" | tr '\n' ' ')
  [[ $after_wait == "QuitState " ]] || fail "the host did not go from its wait to QuitState: $after_wait"
  [[ -s $WORK/host/user/Settings/Zandrel3.cfg ]] || fail "the host did not shut down in order (no settings saved)"
}

for netcode in ${NETCODES:-delay rollback}; do
  rm -rf "$WORK/host" "$WORK/join" "$WORK"/*.trace
  echo "under $netcode:"
  quit_under_netcode "$netcode"
done
echo "network quit: ok"
