#!/usr/bin/env bash
# The KEYS page by mouse and keyboard: player 1's LEFT is bound to "A" (click on its button, then
# press A). In the practice match that follows, A moves player 1's piece exactly as LEFT does with
# the default keys; left unbound, A does nothing.
source "$(dirname "$0")/lib.sh"

# Title, OPTIONS, KEYS; a click on player 1's LEFT button (299, 205) and then CAPTURED (A binds it,
# ESCAPE leaves it); back to the title, 1PLAYER, PRACTICE, GO on the selection and on the versus
# screen; in the match the key MOVE is pressed three times, once the pieces fall.
run() {
  local name=$1 captured=$2 move=$3
  local moves=()
  [ "$move" != none ] && moves=("$(press "$move" 1800)" "$(press "$move" 1820)" "$(press "$move" 1840)")
  write_replay "$WORK/$name.rec" "$(press RETURN 10)" "$(press O 150)" "$(press K 250)" "$(click 380 299 205)" \
    "$(press "$captured" 410)" "$(press ESCAPE 450)" "$(press ESCAPE 530)" "$(press 1 610)" "$(press P 690)" \
    "$(click 960 320 149)" "$(click 1220 320 130)" "${moves[@]}"
  game --windowed=1 --fixed-step 16 --frames 1950 --user-dir "$WORK/$name" --replay "$WORK/$name.rec" \
       --trace "$WORK/$name.trace" || fail "$name run failed"
  expect_states_in_order "$WORK/$name.trace" MenuState SetupState VersusState MatchState
  # The match frames alone: "FRAME HASH".
  grep -E '^[0-9]+ [0-9a-f]{16}$' "$WORK/$name.trace" > "$WORK/$name.match"
  [ -s "$WORK/$name.match" ] || fail "$name: no match frames"
}
left_binding() { od -An -t u2 -j 28 -N 2 "$WORK/$1/Settings/Zandrel3.cfg" | tr -d ' '; }

run rebound A A
[ "$(left_binding rebound)" = 30 ] || fail "player 1 LEFT saved as $(left_binding rebound), not 30 (A)"
run arrows ESCAPE LEFT
[ "$(left_binding arrows)" = 95 ] || fail "ESCAPE changed the binding to $(left_binding arrows)"
run idle ESCAPE none

cmp -s "$WORK/idle.match" "$WORK/arrows.match" && fail "LEFT did not move the piece"
cmp -s "$WORK/rebound.match" "$WORK/arrows.match" || fail "A bound to LEFT did not play like LEFT"
echo "options rebind: ok"
