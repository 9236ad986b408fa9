#!/usr/bin/env bash
# The network match of net_match.sh through a link that loses 5 % of the datagrams and delays the
# rest by 40 ms +/- 20 ms (a seeded UDP relay of the tests' own on 127.0.0.1; the kernels here have
# no netem): the match still ends and both machines' traces still agree frame by frame.
NET_MATCH_FUNCTIONS_ONLY=1 source "$(dirname "${BASH_SOURCE[0]}")/net_match.sh"

RELAY=$(dirname "$GAME")/tests/udp-relay
[[ -x $RELAY ]] || fail "no relay program at $RELAY"
port=$(free_udp_port)
relay_port=$(free_udp_port)
"$RELAY" "$relay_port" "$port" 0.05 40 20 7 > "$WORK/relay.log" 2>&1 &
PIDS+=($!)
relay_pid=$!
sleep 1
alive "$relay_pid" || fail "the relay did not start: $(cat "$WORK/relay.log")"
play_whole_match "$port" "127.0.0.1:$relay_port"
# A turn as long as the round trip holds several frames, and every one of them moves the match.
read -r frames turns < <(awk '$2 == "net" && $3 == "match" { print $5, $7; exit }' "$WORK/host.trace")
[[ -n ${frames:-} && $frames -gt $((turns + turns / 2)) ]] ||
  fail "the match advanced ${frames:-?} frames in ${turns:-?} turns: not several frames a turn over an 80 ms link"
echo "network match over a lossy link: ok"
