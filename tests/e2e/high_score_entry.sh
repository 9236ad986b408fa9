#!/usr/bin/env bash
# A one-player tournament with the tester's marker file: the first match is won at once with F5
# (7500 points at NORMAL), then the game is left from the next player selection through the exit
# menu's "Quit to Menu". The score enters the table fifth, the title menu opens the HIGHS page with
# the new entry's name field, and the typed name ("z", an accented E, "D" and one character too
# many) is saved as ZED, its bytes complemented in the settings file.
source "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/user"
touch "$WORK/user/BetaTest.hbk"
# Title, 1PLAYER, TOURNAMENT; a key ends the stage story; GO on the selection (320, 149) and the
# versus screen (320, 130); F5; GO on the results; a key ends the next story; Escape on the next
# selection and a click on "Quit to Menu" (320, 289); then the name is typed and RETURN ends it.
write_replay "$WORK/tournament.rec" "$(press RETURN 10)" "$(press 1 150)" "$(press T 250)" "$(press RETURN 460)" \
  "$(click 750 320 149)" "$(click 1000 320 130)" "$(press F5 1150)" "$(click 1400 320 130)" "$(press RETURN 1620)" \
  "$(press ESCAPE 1800)" "$(click 1840 320 289)" "2040 char 122" "2042 char 201" "2044 char 68" "2046 char 81" \
  "$(press RETURN 2080)"
game --windowed=1 --fixed-step 16 --frames 2150 --user-dir "$WORK/user" --replay "$WORK/tournament.rec" \
     --trace "$WORK/trace" || fail "the tournament run failed"
expect_states_in_order "$WORK/trace" MenuState StageStoryState SetupState VersusState MatchState MatchEndState \
    VersusState StageStoryState SetupState SetupPausedState SetupToMenuStep MenuEnterState MenuState
grep -q "result winner 1 scores 7500 " "$WORK/trace" || fail "the first match did not end won with 7500 points"

cfg="$WORK/user/Settings/Zandrel3.cfg"
[ "$(u32_at "$cfg" 110)" = 7500 ] || fail "the fifth high score is $(u32_at "$cfg" 110), not 7500"
[ "$(u32_at "$cfg" 106)" = 10000 ] || fail "the fourth high score moved: $(u32_at "$cfg" 106)"
name=$(od -An -t x1 -j 130 -N 4 "$cfg" | tr -d ' \n')
# Z E D and the zero byte, each complemented.
[ "$name" = a5babbff ] || fail "the fifth name is stored as $name, not a5babbff (ZED complemented)"
echo "high score entry: ok"
