#!/usr/bin/env bash
# The GAME page by mouse: GAME LEVEL goes from NORMAL to HARD with a click on its right arrow, the
# game is left by EXIT and saves it; started again, the page opens at HARD (one click left then
# gives NORMAL, which is saved in turn).
source "$(dirname "$0")/lib.sh"

# Positions on the 640 x 480 screen: GAME LEVEL is the first row of the GAME page (y 301); its
# arrows stand at x 323 and 485.
game_page_click() {  # to the GAME page, one click on an arrow, then back out and EXIT
  write_replay "$1" "$(press RETURN 10)" "$(press O 150)" "$(press G 250)" "$(click 400 "$2" 301)" \
    "$(press ESCAPE 450)" "$(press ESCAPE 550)" "$(press ESCAPE 650)"
}
level_saved() { u32_at "$WORK/user/Settings/Zandrel3.cfg" 8; }

game_page_click "$WORK/harder.rec" 485
game --windowed=1 --fixed-step 16 --frames 1000 --user-dir "$WORK/user" --replay "$WORK/harder.rec" \
     --trace "$WORK/trace1" || fail "first run failed"
expect_states_in_order "$WORK/trace1" MenuState MenuToQuitStep QuitState
[ "$(level_saved)" = 3 ] || fail "GAME LEVEL saved as $(level_saved), not 3 (HARD)"

game_page_click "$WORK/easier.rec" 323
game --windowed=1 --fixed-step 16 --frames 1000 --user-dir "$WORK/user" --replay "$WORK/easier.rec" \
     || fail "second run failed"
[ "$(level_saved)" = 2 ] || fail "the page did not start at HARD: one step left saved $(level_saved), not 2"
echo "options game level: ok"
