#!/usr/bin/env bash
# The game and the headless runner play a match alike. The demo's computer-against-computer match,
# traced by the game, is played again by zandrel3-match from the seeds, arena, characters and
# options the game used, with the match scene running on the null backend as it runs in the game:
# both must write the same state hash for every match frame. The match runs long enough for the
# scene to reach into the rules (a camera shake moves the computer, which shares the shakes'
# generator): the runner without its scene must leave the game's trace, or the comparison would
# prove nothing about the scene.
source "$(dirname "$0")/lib.sh"
RUNNER=$(dirname "$GAME")/zandrel3-match
[ -x "$RUNNER" ] || fail "no zandrel3-match beside the game"

write_replay "$WORK/demo.rec" "$(press RETURN 10)" "$(press F2 150)"
game --windowed=1 --fixed-step 16 --frames 4600 --user-dir "$WORK/user" --replay "$WORK/demo.rec" \
     --trace "$WORK/game.trace" || fail "the demo run failed"

line=$(grep -m1 " match seed " "$WORK/game.trace") || fail "no match start in the trace"
# "FRAME match seed S arena A characters C1 C2 [local seed L]"
read -r frame _ _ seed _ arena _ char1 char2 _ <<< "$line"
# The computer's own generator. The game names its seed when it writes it; otherwise the match
# set-up seeded it from the fixed-step clock (1000 + elapsed ms / 1000) and the screen set-up then
# drew from it three times for its looks before the first match frame.
if [[ $line =~ local\ seed\ ([0-9]+) ]]; then
  local_seed=${BASH_REMATCH[1]}
  local_draws=0
else
  local_seed=$((1000 + frame * 16 / 1000))
  local_draws=3
fi

# The match frames: from the match start to the first state after the match.
awk '/ match seed /{on = 1; next} on && $2 == "flow" && $3 != "MatchState" {exit} on && NF == 2 {print}' \
    "$WORK/game.trace" > "$WORK/game.frames"
frames=$(wc -l < "$WORK/game.frames")
[ "$frames" -ge 3000 ] || fail "only $frames match frames in the game's trace"

# The demo plays with the options of a new user directory: level 2, speed 5, level limit on.
run_runner() {  # OUTPUT [EXTRA OPTIONS...]
  local out=$1
  shift
  "$RUNNER" --seed "$seed" --local-seed "$local_seed" --local-draws "$local_draws" --arena "$arena" \
            --char1 "$char1" --char2 "$char2" --cpu1 --cpu2 --level 2 --speed 5 --level-limit \
            --data "$DATA" --frames "$frames" --trace "$out" "$@" > "$out.out" || fail "the runner failed ($*)"
}
run_runner "$WORK/runner.frames"
if ! cmp -s "$WORK/game.frames" "$WORK/runner.frames"; then
  first=$(diff "$WORK/game.frames" "$WORK/runner.frames" | head -2 | tr '\n' ' ')
  fail "the runner's trace leaves the game's: $first"
fi

# Without the scene no shake moves the computer: somewhere in these frames the traces must part.
run_runner "$WORK/noscene.frames" --no-scene
if cmp -s "$WORK/game.frames" "$WORK/noscene.frames"; then
  fail "the runner without the scene matches all $frames frames too: the match ends before the scene reaches the rules"
fi
parted=$(awk 'NR == FNR {hash[FNR] = $2; next} hash[FNR] != $2 {print $1; exit}' "$WORK/game.frames" "$WORK/noscene.frames")
echo "match trace parity: ok ($frames frames, seeds $seed and $local_seed; without the scene the traces part at match frame $parted)"
