#!/usr/bin/env bash
# The rollback match through the tests' UDP relay, which loses 5 % of the datagrams and delays
# the rest by 50 ms +/- 10 ms each way (127.0.0.1 only): the match ends, the confirmed frames
# agree, and the delay forces rollbacks. With RELAY_FIGURES=1 the same match is then played with
# the DELAY netcode and both sides' figures are printed side by side.
NETCODE=rollback
NET_MATCH_FUNCTIONS_ONLY=1 source "$(dirname "${BASH_SOURCE[0]}")/net_match.sh"

RELAY=$(dirname "$GAME")/tests/udp-relay
[[ -x $RELAY ]] || fail "no relay program at $RELAY"

# Plays the whole match through a fresh relay; the traces stay in $WORK/NETCODE.
through_relay() {
  rm -rf "$WORK/host" "$WORK/join"
  local port relay_port
  port=$(free_udp_port)
  relay_port=$(free_udp_port)
  "$RELAY" "$relay_port" "$port" 0.05 50 10 11 > "$WORK/relay.log" 2>&1 &
  PIDS+=($!)
  local relay_pid=$!
  sleep 1
  alive "$relay_pid" || fail "the relay did not start: $(cat "$WORK/relay.log")"
  play_whole_match "$port" "127.0.0.1:$relay_port"
  mkdir -p "$WORK/$NETCODE"
  cp "$WORK/host.trace" "$WORK/join.trace" "$WORK/$NETCODE/"
}

through_relay
read -r frames rollbacks < <(awk '$2 == "net" && $3 == "rollback" { print $5, $7; exit }' "$WORK/rollback/host.trace")
read -r jframes jrollbacks < <(awk '$2 == "net" && $3 == "rollback" { print $5, $7; exit }' "$WORK/rollback/join.trace")
[[ -n ${frames:-} && -n ${jframes:-} ]] || fail "a side wrote no rollback line"
((rollbacks + jrollbacks > 0)) || fail "a 100 ms round trip made no rollback"

if [[ ${RELAY_FIGURES:-} ]]; then
  NETCODE=delay
  through_relay
  echo "figures through the relay (5 % loss, 50 +/- 10 ms each way):"
  grep -h " net rollback \| net match " "$WORK"/rollback/*.trace "$WORK"/delay/*.trace | sed 's/^/  /'
fi
echo "rollback match through a lossy link: ok"
