#!/usr/bin/env bash
# A practice match is kept and watched again. The match is played against the computer until the
# tester's F5 ends it; the results screen's WATCH (the W key) plays it in the match scene, where UP
# twice gives 4x once the camera has flown in, SPACE pauses, LEFT and RIGHT seek ten seconds back
# and on, K keeps it and ESCAPE
# returns to the results. Then `--watch` plays the kept file on its own, frame for frame as the
# match was played, and returns to the title menu; at 4x its scene keeps the match's time; the
# REPLAYS page lists it; a damaged file is refused with a message and plays nothing. Screenshots
# (F3) of the results with WATCH, the bar at 4x, the paused frame after the seeks, a frame of the
# camera's flight at 4x and the page are copied to $KEEP_SHOTS when it is set.
source "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/user"
touch "$WORK/user/BetaTest.hbk"
# Title, 1PLAYER, PRACTICE; GO on the selection (320, 149) and the versus screen (320, 130); F5
# about ten seconds into the match; then W on the results and the watch keys.
write_replay "$WORK/match.rec" "$(press RETURN 10)" "$(press 1 150)" "$(press P 250)" "$(click 500 320 149)" \
  "$(click 700 320 130)" "$(press F5 1400)" "$(press F3 1560)" "$(press W 1600)" "$(press UP 2000)" "$(press UP 2010)" \
  "$(press F3 2030)" "$(press SPACE 2040)" "$(press LEFT 2050)" "$(press RIGHT 2060)" "$(press F3 2070)" \
  "$(press K 2080)" "$(press ESCAPE 2110)"
game_for_shots --windowed=1 --fixed-step 16 --frames 2180 --user-dir "$WORK/user" --replay "$WORK/match.rec" \
     --trace "$WORK/match.trace" || fail "the match run failed"
expect_states_in_order "$WORK/match.trace" MatchState MatchEndState VersusState VersusToWatchStep WatchEnterState \
    WatchState WatchToResultsStep VersusEnterState VersusState
grep -q "replay saved 000001.z3r" "$WORK/match.trace" || fail "the match was not saved as a replay"
[ "$(grep -c "watch seek" "$WORK/match.trace")" = 2 ] || fail "the two seeks did not happen"
[ -f "$WORK/user/Replays/Kept/000001.z3r" ] || fail "K did not keep the replay"
keep_shots "$WORK/user" 3

# The match's frames as the game played them.
awk '/ match seed /{on = 1; next} on && $2 == "flow" && $3 != "MatchState" {exit} on && NF == 2 {print}' \
    "$WORK/match.trace" > "$WORK/match.frames"
frames=$(wc -l < "$WORK/match.frames")
[ "$frames" -ge 500 ] || fail "only $frames match frames"

game --windowed=1 --fixed-step 16 --frames 1000 --user-dir "$WORK/user" --watch "$WORK/user/Replays/Kept/000001.z3r" \
     --trace "$WORK/watch.trace" || fail "the --watch run failed"
awk 'NF == 2' "$WORK/watch.trace" > "$WORK/watch.frames"
if ! cmp -s "$WORK/match.frames" "$WORK/watch.frames"; then
  first=$(diff "$WORK/match.frames" "$WORK/watch.frames" | head -2 | tr '\n' ' ')
  fail "watching leaves the match: $first"
fi
grep -q "watch end same" "$WORK/watch.trace" || fail "the watched match did not end in the played match's state"
expect_states_in_order "$WORK/watch.trace" WatchEnterState WatchState WatchToMenuStep MenuEnterState MenuState

# The scene runs on the match's time: at 4x the camera flies in over the same match frames as at
# 1x, so the two, paused at one frame of the flight, show the same picture; and paused, the picture
# stands still. The pictures are compared when drawn (KEEP_SHOTS).
last_frame() { awk 'NF == 2 {f = $1} END {print f}' "$1"; }
mkdir -p "$WORK/fast" "$WORK/slow"
write_replay "$WORK/fast.rec" "$(press UP 1)" "$(press UP 4)" "$(press SPACE 50)" "$(press F3 80)" "$(press F3 110)"
game_for_shots --windowed=1 --fixed-step 16 --frames 115 --user-dir "$WORK/fast" --replay "$WORK/fast.rec" \
     --watch "$WORK/user/Replays/Kept/000001.z3r" --trace "$WORK/fast.trace" 2> /dev/null || fail "the 4x run failed"
paused=$(last_frame "$WORK/fast.trace")
[ "$paused" -ge 150 ] || fail "4x played only $paused match frames in 50 of the screen's"
write_replay "$WORK/slow.rec" "$(press SPACE "$paused")" "$(press F3 $((paused + 20)))"
game_for_shots --windowed=1 --fixed-step 16 --frames $((paused + 25)) --user-dir "$WORK/slow" --replay "$WORK/slow.rec" \
     --watch "$WORK/user/Replays/Kept/000001.z3r" --trace "$WORK/slow.trace" 2> /dev/null || fail "the 1x run failed"
[ "$(last_frame "$WORK/slow.trace")" = "$paused" ] || fail "1x did not pause at match frame $paused"
if [ -n "${KEEP_SHOTS:-}" ]; then
  cmp -s "$WORK/fast/Scr000.bmp" "$WORK/fast/Scr001.bmp" || fail "the picture moved while paused"
  cmp -s "$WORK/fast/Scr000.bmp" "$WORK/slow/Scr000.bmp" || fail "match frame $paused at 4x is not the picture it is at 1x"
  mkdir -p "$KEEP_SHOTS" && cp "$WORK/fast/Scr000.bmp" "$KEEP_SHOTS/watch-4x-frame$paused.bmp"
fi

# Four more entries, one of them damaged, for the page.
for n in 2 3 4; do cp "$WORK/user/Replays/Kept/000001.z3r" "$WORK/user/Replays/00000$n.z3r"; done
head -c 40 "$WORK/user/Replays/Kept/000001.z3r" > "$WORK/user/Replays/000005.z3r"
write_replay "$WORK/page.rec" "$(press RETURN 10)" "$(press R 150)" "$(press F3 260)"
game_for_shots --windowed=1 --fixed-step 16 --frames 300 --user-dir "$WORK/user" --replay "$WORK/page.rec" \
     --trace "$WORK/page.trace" || fail "the page run failed"
grep -q "replays page 5 listed" "$WORK/page.trace" || fail "the REPLAYS page did not list the five replays"

printf 'Z3RP\001\000garbage' > "$WORK/bad.z3r"
if game --frames 10 --user-dir "$WORK/user" --watch "$WORK/bad.z3r" --trace "$WORK/bad.trace" 2> "$WORK/bad.err"; then
  fail "a damaged replay was accepted"
fi
grep -q "damaged or cut short" "$WORK/bad.err" || fail "no clear message for a damaged replay: $(cat "$WORK/bad.err")"
[ ! -s "$WORK/bad.trace" ] || fail "a damaged replay started the game"

keep_shots "$WORK/user" 4
echo "replay watch: ok ($frames match frames)"
