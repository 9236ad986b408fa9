#!/usr/bin/env bash
# From the title to a match with the mouse alone: a key skips the logos; 1PLAYER (the first of four
# title rows) and PRACTICE are clicked where the title menu shows them; on the player selection
# player 1's next button twice,
# the arena's next button and player 2's previous button choose characters 2 and 18 and arena 1;
# GO leads to the versus screen, whose GO starts the match with those choices.
source "$(dirname "$0")/lib.sh"

click() { echo "$1 pointer $2 $3"; echo "$(( $1 + 2 )) button down 1"; echo "$(( $1 + 4 )) button up 1"; }

write_replay "$WORK/tour.rec" "$(press RETURN 10)" \
    "$(click 110 320 333)" \
    "$(click 180 320 429)" \
    "$(click 300 210 229)" "$(click 310 210 229)" \
    "$(click 320 374 229)" \
    "$(click 340 430 229)" \
    "$(click 360 320 149)" \
    "$(click 560 320 130)"
game --windowed=1 --fixed-step 16 --frames 800 --user-dir "$WORK/user" --replay "$WORK/tour.rec" \
     --trace "$WORK/trace" || fail "the run failed"
expect_states_in_order "$WORK/trace" MenuState MenuFadeOutState SetupEnterState SetupState VersusEnterState VersusState
flow_states "$WORK/trace" | sed -n '/SetupState/,$p' | grep -q MenuEnterState && fail "left the selection for the menu"
grep -q " match seed [0-9]* arena 1 characters 2 18$" "$WORK/trace" ||
    fail "the match did not start with the clicked choices: $(grep ' match ' "$WORK/trace" || echo none)"
echo "menu to versus: ok"
