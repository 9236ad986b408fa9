#!/usr/bin/env bash
# The rollback match of net_rollback.sh between two machines of uneven speed: the joining side
# draws a frame every 20 ms (--fixed-step 20: a network game's frames are spaced by the step in
# real time), the host every 16 ms, a frame rate 20 % lower. The time sync must let the host wait
# as much as it gains: the match ends, the confirmed frames agree, and neither side stalls at the
# window more than now and then. The figures of both sides are printed.
NETCODE=rollback
NET_MATCH_FUNCTIONS_ONLY=1 source "$(dirname "${BASH_SOURCE[0]}")/net_match.sh"

port=$(free_udp_port)
net_replay "$WORK/host.rec" 1
net_replay "$WORK/join.rec" 2
start_side host "--lobby-host=$port"
start_side join --lobby-join "127.0.0.1:$port" --fixed-step 20
wait_for 600 both_ended_a_match || fail "no whole match within 10 minutes"
stop_all
match_lines "$WORK/host.trace" > "$WORK/host.frames"
match_lines "$WORK/join.trace" > "$WORK/join.frames"
n=$(( $(wc -l < "$WORK/host.frames") < $(wc -l < "$WORK/join.frames") ? $(wc -l < "$WORK/host.frames") : $(wc -l < "$WORK/join.frames") ))
((n > 100)) || fail "only $n match frames in common"
cmp -s <(head -n "$n" "$WORK/host.frames") <(head -n "$n" "$WORK/join.frames") || fail "the two machines' match traces differ"
echo "uneven machines (host 16 ms a frame, joining side 20 ms):"
for side in host join; do
  line=$(awk '$2 == "net" && $3 == "rollback" { $1 = ""; print; exit }' "$WORK/$side.trace")
  [[ $line ]] || fail "no rollback line in the $side's trace"
  echo "  $side:$line"
  read -r frames stalls < <(awk '$2 == "net" && $3 == "rollback" { print $5, $15; exit }' "$WORK/$side.trace")
  # Without a time sync that keeps up, the faster side stands at the window every few frames.
  ((stalls * 20 <= frames)) || fail "the $side stalled $stalls displayed frames in $frames"
done
echo "rollback match between uneven machines: ok"
