#!/usr/bin/env bash
# The demo: a key skips the logos, F2 on the title menu starts a computer-against-computer
# demonstration that goes through player selection, the versus screen, a whole match and the
# results, and goes on; the same run twice writes the same trace; a key ends the demo.
source "$(dirname "$0")/lib.sh"

write_replay "$WORK/demo.rec" "$(press RETURN 10)" "$(press F2 150)"
run_demo() {
  game --windowed=1 --fixed-step 16 --frames 11400 --user-dir "$WORK/user$1" --replay "$WORK/demo.rec" \
       --trace "$WORK/trace$1" || fail "demo run $1 failed"
}
run_demo 1
expect_states_in_order "$WORK/trace1" LogoState MenuState SetupState VersusState MatchState MatchEndState \
    VersusState NextMatchState SetupState
grep -q " match seed " "$WORK/trace1" || fail "no match start in the trace"
run_demo 2
cmp -s "$WORK/trace1" "$WORK/trace2" || fail "two runs of the same demo wrote different traces"

# Any key but the screenshot key and F1 ends the demo: back to the title menu, which stays. The
# screenshot is a picture: this run draws.
write_replay "$WORK/stop.rec" "$(press RETURN 10)" "$(press F2 150)" "$(press F1 400)" "$(press F3 420)" "$(press A 600)"
game_drawn --windowed=1 --fixed-step 16 --frames 1500 --user-dir "$WORK/user3" --replay "$WORK/stop.rec" \
     --trace "$WORK/trace3" || fail "the stopped demo failed"
expect_states_in_order "$WORK/trace3" MenuState SetupState MenuEnterState MenuState
flow_states "$WORK/trace3" | sed -n '/MenuEnterState/,$p' | grep -q SetupEnterState && fail "the demo went on after a key"
ls "$WORK/user3"/Scr*.bmp >/dev/null 2>&1 || fail "F3 during the demo saved no screenshot"
echo "demo tour: ok"
