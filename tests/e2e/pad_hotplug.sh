#!/usr/bin/env bash
# Pads through the real game loop, as recorded readings: a pad SDL knows is plugged in on the
# title; USE PAD 1 on the KEYS page gives player 1 its keys, and the page names them (screenshot).
# In the practice match that follows the pad steers; unplugged mid-match it pauses the match with
# a line saying whose pad is gone (screenshot). The exit menu opened over the notice comes back to
# it, with "Return to Game" while no pad is in (screenshot) and with ESCAPE once one is back
# (screenshot): only a key pressed in the notice with a pad in plays on. Keys pressed before
# (SPACE, the PAUSE key, keeps its press until taken) do nothing; the match frames stand still
# throughout and go on after the pad's press. A second run leaves the notice by "Quit the Match".
source "$(dirname "$0")/lib.sh"

pad() { echo "$1 joy 1 button down $2"; echo "$(( $1 + 2 )) joy 1 button up $2"; }

# Up to the unplug, both runs are the same.
to_unplug=("5 joy 1 attach pad" "$(press RETURN 10)" "$(press O 150)" "$(press K 250)" \
    "$(click 380 299 397)" "$(press F3 420)" "$(press ESCAPE 450)" "$(press ESCAPE 530)" "$(press 1 610)" \
    "$(press P 690)" "$(click 960 320 149)" "$(click 1220 320 130)" \
    "1760 joy 1 hat 8" "1763 joy 1 hat 0" "$(pad 1770 1)" "1800 joy 1 detach")
write_replay "$WORK/pad.rec" "${to_unplug[@]}" "$(press F3 1820)" "$(press ESCAPE 1830)" "$(click 1850 320 189)" \
    "$(press F3 1870)" "$(press A 1880)" "$(press SPACE 1890)" \
    "1910 joy 1 attach pad" "$(press ESCAPE 1920)" "$(press ESCAPE 1935)" "$(press F3 1950)" "$(pad 1970 1)" \
    "$(pad 2030 2)"
game_for_shots --windowed=1 --fixed-step 16 --frames 2070 --user-dir "$WORK/user" --replay "$WORK/pad.rec" \
     --trace "$WORK/trace" || fail "the run failed"
expect_states_in_order "$WORK/trace" MenuState SetupState VersusState MatchState MatchPadGoneState
# From the unplug on, the states the flow went through: the notice, the menu over it twice, the match.
gone=$(awk '$2 == "flow" && $3 == "MatchPadGoneState" { print $1; exit }' "$WORK/trace")
after=$(awk -v g="$gone" '$2 == "flow" && $1 >= g { print $3; if ($3 == "MatchState") exit }' "$WORK/trace" | tr '\n' ' ')
[ "$after" = "MatchPadGoneState MatchPausedState MatchPadGoneState MatchPausedState MatchPadGoneState MatchState " ] ||
    fail "after the unplug the flow went $after"
back=$(awk -v g="$gone" '$2 == "flow" && $3 == "MatchState" && $1 > g { print $1; exit }' "$WORK/trace")
[ "$gone" -ge 1800 ] && [ "$gone" -le 1802 ] || fail "the unplug paused at frame $gone"
[ "$back" -ge 1970 ] && [ "$back" -le 1973 ] || fail "the match went on at frame $back, not after the pad's press"
# Match frames (lines "FRAME HASH") stop while the notice or the menu over it shows and go on after.
awk '$2 == "flow" { n++; state = $3 } NF == 2 && $2 ~ /^[0-9a-f]+$/ { print n, state }' "$WORK/trace" | uniq -c > "$WORK/frames"
grep -Eq ' Match(PadGone|Paused)State$' "$WORK/frames" && fail "the match ran on behind the pause: $(cat "$WORK/frames")"
[ "$(grep -c ' MatchState$' "$WORK/frames")" = 2 ] || fail "no match frames after the pause: $(cat "$WORK/frames")"
[ "$(od -An -t u2 -j 28 -N 8 "$WORK/user/Settings/Zandrel3.cfg" | tr -s ' ')" = " 120 121 122 123" ] ||
    fail "player 1's keys saved as $(od -An -t u2 -j 28 -N 8 "$WORK/user/Settings/Zandrel3.cfg")"
keep_shots "$WORK/user" 4

# "Quit the Match" in the menu over the notice ends the match as a quit does: the practice's
# computer wins, and the results follow.
write_replay "$WORK/quit.rec" "${to_unplug[@]}" "$(press ESCAPE 1830)" "$(click 1850 320 289)"
game --fixed-step 16 --frames 1950 --user-dir "$WORK/quit" --replay "$WORK/quit.rec" --trace "$WORK/quit.trace" ||
    fail "the quitting run failed"
expect_states_in_order "$WORK/quit.trace" MatchPadGoneState MatchPausedState MatchFadeOutState MatchEndState VersusEnterState
grep -q ' result winner 2 ' "$WORK/quit.trace" || fail "the quit scored $(grep ' result ' "$WORK/quit.trace")"
echo "pad hot-plug: ok"
