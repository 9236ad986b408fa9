#!/usr/bin/env bash
# Pads through the real game loop, as recorded readings: a pad SDL knows is plugged in on the
# title; USE PAD 1 on the KEYS page gives player 1 its keys, and the page names them (screenshot).
# In the practice match that follows the pad steers; unplugged mid-match it pauses the match with
# a line saying whose pad is gone (screenshot), a key does nothing until a pad is back, then a key
# resumes and the match plays on.
source "$(dirname "$0")/lib.sh"

pad() { echo "$1 joy 1 button down $2"; echo "$(( $1 + 2 )) joy 1 button up $2"; }

write_replay "$WORK/pad.rec" "5 joy 1 attach pad" "$(press RETURN 10)" "$(press O 150)" "$(press K 250)" \
    "$(click 380 299 397)" "$(press F3 420)" "$(press ESCAPE 450)" "$(press ESCAPE 530)" "$(press 1 610)" \
    "$(press P 690)" "$(click 960 320 149)" "$(click 1220 320 130)" \
    "1760 joy 1 hat 8" "1763 joy 1 hat 0" "$(pad 1770 1)" \
    "1800 joy 1 detach" "$(press F3 1820)" "$(press A 1840)" \
    "1860 joy 1 attach pad" "$(press F3 1880)" "$(pad 1900 1)" \
    "$(pad 1960 2)"
game_for_shots --windowed=1 --fixed-step 16 --frames 2000 --user-dir "$WORK/user" --replay "$WORK/pad.rec" \
     --trace "$WORK/trace" || fail "the run failed"
expect_states_in_order "$WORK/trace" MenuState SetupState VersusState MatchState MatchPadGoneState MatchState
gone=$(awk '$2 == "flow" && $3 == "MatchPadGoneState" { print $1; exit }' "$WORK/trace")
back=$(awk -v g="$gone" '$2 == "flow" && $3 == "MatchState" && $1 > g { print $1; exit }' "$WORK/trace")
[ "$gone" -ge 1800 ] && [ "$gone" -le 1802 ] || fail "the unplug paused at frame $gone"
[ "$back" -ge 1900 ] && [ "$back" -le 1903 ] || fail "the match went on at frame $back, not after the pad's press"
# Match frames (lines "FRAME HASH") stop while the notice shows and go on after it.
awk '$2 == "flow" { n++; state = $3 } NF == 2 && $2 ~ /^[0-9a-f]+$/ { print n, state }' "$WORK/trace" | uniq -c > "$WORK/frames"
grep -q ' MatchPadGoneState$' "$WORK/frames" && fail "the match ran on behind the notice: $(cat "$WORK/frames")"
[ "$(grep -c ' MatchState$' "$WORK/frames")" = 2 ] || fail "no match frames after the pause: $(cat "$WORK/frames")"
[ "$(od -An -t u2 -j 28 -N 8 "$WORK/user/Settings/Zandrel3.cfg" | tr -s ' ')" = " 120 121 122 123" ] ||
    fail "player 1's keys saved as $(od -An -t u2 -j 28 -N 8 "$WORK/user/Settings/Zandrel3.cfg")"
keep_shots "$WORK/user" 3
echo "pad hot-plug: ok"
