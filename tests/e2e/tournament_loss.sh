#!/usr/bin/env bash
# Losing in the one-player tournament, with the tester's marker file. F7 makes the computer win the
# first match: the game goes back to player selection with the character crossed out, and GO
# refuses it however often it is clicked. Then every other character but one is crossed out with
# the tester key F4, the last one loses too, and with all nineteen beaten the final story follows.
source "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/user"
touch "$WORK/user/BetaTest.hbk"
retry_end=1700   # until here: GO and F7 again and again; the crossed-out character must hold
{
  press RETURN 10
  press 1 150
  press T 200
  # A click leaves the stage story and presses GO on player selection and the versus screen;
  # F7 in the match makes player 2 (the computer) win.
  for ((f = 300; f < retry_end; f += 60)); do click $f 320 140; press F7 $((f + 40)); done
  press F3 $((retry_end - 20))   # the selection with its crossed-out head
  # Every other character but the last crossed out (RIGHT the next one, F4 crosses it out).
  f=$((retry_end + 20))
  for ((i = 0; i < 17; i++)); do press RIGHT $f; press F4 $((f + 10)); f=$((f + 24)); done
  press RIGHT $f
  # The last one plays and loses; then the final story shows.
  for ((f = f + 40; f < 3600; f += 60)); do click $f 320 140; press F7 $((f + 40)); done
} | sort -n -s -k1,1 > "$WORK/loss.rec"
game_for_shots --windowed=1 --fixed-step 16 --frames 3700 --user-dir "$WORK/user" --replay "$WORK/loss.rec" \
     --trace "$WORK/trace" || fail "the tournament run failed"

expect_states_in_order "$WORK/trace" MenuState StageStoryState SetupState VersusState MatchState MatchEndState \
    VersusState SetupState VersusState MatchState MatchEndState VersusState FinalStoryEnterState FinalStoryState

# Two matches, both lost by player 1, the second with another character.
mapfile -t starts < <(grep ' match seed ' "$WORK/trace")
[ "${#starts[@]}" = 2 ] || fail "${#starts[@]} matches, not 2"
mapfile -t results < <(grep ' result winner ' "$WORK/trace" | awk '{print $4}')
[ "${results[*]}" = "2 2" ] || fail "winners ${results[*]}, not the computer twice"
first=$(awk '{print $8}' <<< "${starts[0]}")
second=$(awk '{print $8}' <<< "${starts[1]}")
[ "$first" != "$second" ] || fail "the second match was played with the beaten character $first"

# Back on player selection after the first loss, GO stays refused until the tester keys begin.
back=$(awk '$2 == "flow" && $3 == "SetupState" {n++; if (n == 2) {print $1; exit}}' "$WORK/trace")
[ -n "$back" ] || fail "no return to player selection"
early=$(awk -v from="$back" -v to="$retry_end" '$2 == "flow" && $3 == "VersusEnterState" && $1 > from && $1 < to' "$WORK/trace")
[ -z "$early" ] || fail "GO took the crossed-out character: $early"
keep_shots "$WORK/user" 1
echo "tournament loss: ok (characters $first then $second; the final story after all nineteen)"
