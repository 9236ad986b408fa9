#!/usr/bin/env bash
# The network match of net_match.sh with the ROLLBACK netcode, on 127.0.0.1: the match ends, both
# machines' traces of confirmed frames agree frame by frame, and each ends with its rollback line.
NETCODE=rollback
NET_MATCH_FUNCTIONS_ONLY=1 source "$(dirname "${BASH_SOURCE[0]}")/net_match.sh"

# The figures of a side's rollback line: frames rollbacks mean-depth max-depth local-delay stalls
# dropped.
rollback_figures() {
  awk '$2 == "net" && $3 == "rollback" { print $5, $7, $9, $11, $13, $15, $17; exit }' "$1"
}

port=$(free_udp_port)
play_whole_match "$port" "127.0.0.1:$port"
for side in host join; do
  read -r frames rollbacks mean max delay stalls dropped < <(rollback_figures "$WORK/$side.trace") ||
    fail "no rollback line in the $side's trace"
  ((frames > 100)) || fail "the $side played only $frames frames"
  # Both machines name the match alike: nothing the peer sent was taken for another match's.
  [[ $dropped == 0 ]] || fail "the $side dropped $dropped of its peer's datagrams or acknowledgements"
  # The time sync keeps the two level: a stall is a frame the match stood at the window.
  ((stalls * 10 <= frames)) || fail "the $side stalled $stalls displayed frames in $frames"
done
grep -q " net match " "$WORK/host.trace" && fail "a rollback match wrote the lockstep's line"
# Each machine's replay holds the confirmed presses, never a guess a correction took back: watched,
# it plays that machine's confirmed frames again hash for hash and ends in the same state.
for side in host join; do
  game --windowed=1 --fixed-step 16 --frames 20000 --user-dir "$WORK/$side/user" \
       --watch "$WORK/$side/user/Replays/000001.z3r" --trace "$WORK/$side.watch" || fail "watching the $side's replay failed"
  match_lines "$WORK/$side.watch" > "$WORK/$side.watched"
  n=$(wc -l < "$WORK/$side.watched")
  ((n > 100)) || fail "the $side's replay played only $n frames"
  cmp -s "$WORK/$side.watched" <(head -n "$n" "$WORK/$side.frames") ||
    fail "the $side's replay leaves the match: $(diff "$WORK/$side.watched" <(head -n "$n" "$WORK/$side.frames") | head -2 | tr '\n' ' ')"
  grep -q "watch end same" "$WORK/$side.watch" || fail "the $side's replay did not end in the match's state"
done
grep -h " net rollback " "$WORK/host.trace" "$WORK/join.trace" | sed 's/^/  /'
echo "network match with rollback: ok"
