#!/usr/bin/env bash
# A whole game with a pad alone: not one key or click, only the readings of a pad SDL knows (as a
# virtual pad gives them). A skips the logos; on the title the D-pad walks to OPTIONS, then KEYS,
# then down the KEYS page to USE PAD 1, and A chooses each; B goes back twice. 1PLAYER, PRACTICE;
# on the player selection the pad steers player 1's head (right twice), then down to the
# opponent's (left once) and the arena's (right once), and A presses GO there and on the versus
# screen. In the match the pad drops piece after piece (B) until the computer wins. On the results
# up leads to WATCH; there A pauses and plays on, RB seeks, up speeds up, Y keeps, B returns.
source "$(dirname "$0")/lib.sh"

pad() { echo "$1 joy 1 button down $2"; echo "$(( $1 + 3 )) joy 1 button up $2"; }
dpad() { echo "$1 joy 1 hat $2"; echo "$(( $1 + 3 )) joy 1 hat 0"; }
A=1 B=2 Y=4 RB=11 UP=1 RIGHT=2 DOWN=4 LEFT=8

readings=("5 joy 1 attach pad" "$(pad 10 $A)"
  "$(dpad 150 $DOWN)" "$(dpad 160 $DOWN)" "$(pad 180 $A)"                    # title: OPTIONS
  "$(dpad 280 $DOWN)" "$(dpad 290 $DOWN)" "$(pad 300 $A)"                    # options: KEYS
  "$(for f in 400 410 420 430 440 450; do dpad $f $DOWN; done)" "$(pad 460 $A)" # USE PAD 1
  "$(pad 480 $B)" "$(pad 540 $B)"                                            # back to the title
  "$(pad 640 $A)" "$(dpad 720 $DOWN)" "$(pad 730 $A)"                        # 1PLAYER, PRACTICE
  "$(dpad 870 $RIGHT)" "$(dpad 885 $RIGHT)" "$(dpad 900 $DOWN)" "$(dpad 915 $LEFT)"
  "$(dpad 930 $DOWN)" "$(dpad 945 $RIGHT)" "$(pad 1000 $A)"                  # selection, GO
  "$(pad 1220 $A)"                                                           # versus: GO
  "$(for f in $(seq 1500 15 2160); do pad "$f" $B; done)"                     # drop, drop...
  "$(dpad 2300 $UP)" "$(pad 2320 $A)"                                        # results: WATCH
  "$(pad 2450 $A)" "$(pad 2470 $A)" "$(pad 2490 $RB)" "$(dpad 2510 $UP)" "$(pad 2530 $Y)" "$(pad 2560 $B)")
write_replay "$WORK/pad.rec" "${readings[@]}"
grep -Eq '^[0-9]+ (key|button|pointer|motion|wheel|char) ' "$WORK/pad.rec" && fail "the recording holds more than a pad"
game --windowed=1 --fixed-step 16 --frames 2700 --user-dir "$WORK/user" --replay "$WORK/pad.rec" \
     --trace "$WORK/trace" || fail "the run failed"

expect_states_in_order "$WORK/trace" MenuState SetupState VersusState MatchState MatchEndState VersusState \
    VersusToWatchStep WatchState WatchToResultsStep VersusState
[ "$(od -An -t u2 -j 28 -N 8 "$WORK/user/Settings/Zandrel3.cfg" | tr -s ' ')" = " 120 121 122 123" ] ||
    fail "USE PAD 1 did not give player 1 the pad keys: $(od -An -t u2 -j 28 -N 8 "$WORK/user/Settings/Zandrel3.cfg")"
grep -q " match seed [0-9]* arena 1 characters 2 18$" "$WORK/trace" ||
    fail "the pad did not choose the heads and the arena: $(grep ' match seed ' "$WORK/trace" || echo none)"
grep -q " result winner 2 " "$WORK/trace" || fail "the match did not end with the computer's win"

# The watch: paused for 20 frames (fewer match frames than screen frames before the seek), faster
# after UP (more match frames than screen frames before Y), kept.
seed=$(awk '/ watch seed /{print $1; exit}' "$WORK/trace")
seek=$(awk '/ watch seek /{print $1; exit}' "$WORK/trace")
kept=$(awk '/ watch kept /{print $1; exit}' "$WORK/trace")
[ -n "$seed" ] && [ -n "$seek" ] && [ -n "$kept" ] || fail "no watch, seek or keep: $(grep ' watch ' "$WORK/trace")"
played() { awk -v a="$1" -v b="$2" '$2 == "watch" { at = $1 } NF == 2 && at >= a && at < b { n++ } END { print n + 0 }' "$WORK/trace"; }
before_seek=$(played "$seed" "$seek")
[ "$before_seek" -le $(( seek - seed - 15 )) ] || fail "A did not pause: $before_seek match frames in $(( seek - seed )) screen frames"
after_seek=$(played "$seek" "$kept")
[ "$after_seek" -ge $(( kept - seek + 10 )) ] || fail "up did not speed up: $after_seek match frames in $(( kept - seek )) screen frames"
[ -f "$WORK/user/Replays/Kept/000001.z3r" ] || fail "Y did not keep the replay"
echo "pad full game: ok"
