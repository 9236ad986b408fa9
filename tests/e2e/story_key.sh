#!/usr/bin/env bash
# A stage story stays at least two seconds: a key pressed before then is swallowed, one pressed
# after it leaves for player selection. From there, a tester who holds Alt while confirming the
# selection jumps to the credits, where END turns the page and keys cannot leave before every
# page has been seen.
source "$(dirname "$0")/lib.sh"

# Frames of 16 ms: the title menu is up by frame 80; "1" then "T" start a tournament, whose
# first stage story opens some 60 frames later.
write_replay "$WORK/story.rec" "$(press RETURN 10)" "$(press 1 120)" "$(press T 200)" \
    "$(press SPACE 300)" "$(press SPACE 470)"
game --windowed=1 --fixed-step 16 --frames 560 --user-dir "$WORK/user1" --replay "$WORK/story.rec" \
     --trace "$WORK/trace1" || fail "the story run failed"
story=$(awk '$2 == "flow" && $3 == "StageStoryState" { print $1; exit }' "$WORK/trace1")
left=$(awk '$2 == "flow" && $3 == "StoryFadeOutState" { print $1; exit }' "$WORK/trace1")
[ -n "$story" ] || fail "no stage story; states: $(flow_states "$WORK/trace1" | uniq | tr '\n' ' ')"
[ "$story" -lt 300 ] || fail "the story opened at frame $story, after the first key"
[ -n "$left" ] || fail "the second key did not leave the story"
[ "$left" -ge 470 ] || fail "the story was left at frame $left, before two seconds had passed"
expect_states_in_order "$WORK/trace1" StageStoryState StoryFadeOutState SetupEnterState

# The credits, reached from the selection with Alt held (tester marker): END turns the page, a
# plain key does not leave on a first visit.
mkdir -p "$WORK/user2"
touch "$WORK/user2/BetaTest.hbk"
write_replay "$WORK/credits.rec" "$(press RETURN 10)" "$(press 1 120)" "$(press T 200)" "$(press SPACE 470)" \
    "640 pointer 320 149" "650 key down LMENU" "652 button down 1" "656 button up 1" "820 key up LMENU" \
    "$(press SPACE 1000)" "$(press END 1100)"
game --windowed=1 --fixed-step 16 --frames 1300 --user-dir "$WORK/user2" --replay "$WORK/credits.rec" \
     --trace "$WORK/trace2" || fail "the credits run failed"
expect_states_in_order "$WORK/trace2" SetupState CreditsEnterState CreditsState CreditsNextPageState CreditsState
flow_states "$WORK/trace2" | grep -q CreditsToMenuStep && fail "a key left the credits before every page was seen"
echo "story key: ok"
