#!/usr/bin/env bash
# A one-player tournament from the first stage story to the credits, with the tester's marker
# file: every match is won at once with F5, a click leaves each story once it may be left, END
# turns the credits pages. Every stage has its story, the credits follow the last match, and once
# every page was seen a key leaves them for the title menu, unlocking the extra arena and marking
# the tournament completed in the settings file.
source "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/user"
touch "$WORK/user/BetaTest.hbk"
{
  press RETURN 10
  press 1 150
  press T 200
  # GO on player selection and on the versus screen, a click to leave a story, F5 to win.
  for ((f = 300; f < 3150; f += 60)); do click $f 320 140; press F5 $((f + 40)); done
  # The credits: END for the next page, SPACE to leave once every page was seen.
  for ((f = 3150; f < 7600; f += 60)); do press END $f; press SPACE $((f + 30)); done
} | sort -n -s -k1,1 > "$WORK/tour.rec"
game --windowed=1 --fixed-step 16 --frames 7800 --user-dir "$WORK/user" --replay "$WORK/tour.rec" \
     --trace "$WORK/trace" || fail "the tournament run failed"

stories=$(flow_states "$WORK/trace" | grep -c '^StageStoryEnterState$' || true)
matches=$(flow_states "$WORK/trace" | grep -c '^MatchEnterState$' || true)
[ "$stories" = 7 ] || fail "$stories stage stories, not 7"
[ "$matches" = 7 ] || fail "$matches matches, not 7"
expect_states_in_order "$WORK/trace" MenuState StageStoryState SetupState VersusState MatchState MatchEndState \
    CreditsEnterState CreditsState CreditsNextPageState CreditsState CreditsToMenuStep MenuEnterState MenuState
cfg="$WORK/user/Settings/Zandrel3.cfg"
[ "$(u32_at "$cfg" 78)" = 1 ] || fail "the extra arena is not unlocked after the credits"
[ "$(u32_at "$cfg" 82)" = 1 ] || fail "the tournament is not marked completed after the credits"
echo "tournament to the credits: ok"
