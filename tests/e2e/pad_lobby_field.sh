#!/usr/bin/env bash
# The network lobby's fields with a pad alone: 2PLAYERS, NETWORK, CREATE are walked to and chosen;
# the page's focus starts on the name field, A opens it, up turns its last letter (R to S), right
# at the end starts a new letter (A) and up twice turns it to C, A keeps the name; B leaves.
source "$(dirname "$0")/lib.sh"

pad() { echo "$1 joy 1 button down $2"; echo "$(( $1 + 3 )) joy 1 button up $2"; }
dpad() { echo "$1 joy 1 hat $2"; echo "$(( $1 + 3 )) joy 1 hat 0"; }
A=1 B=2 UP=1 RIGHT=2 DOWN=4

write_replay "$WORK/pad.rec" "5 joy 1 attach pad" "$(pad 10 $A)" "$(dpad 150 $DOWN)" "$(pad 170 $A)" \
  "$(dpad 260 $DOWN)" "$(dpad 270 $DOWN)" "$(pad 280 $A)" "$(pad 380 $A)" \
  "$(pad 480 $A)" "$(dpad 500 $UP)" "$(dpad 510 $RIGHT)" "$(dpad 520 $UP)" "$(dpad 530 $UP)" "$(pad 540 $A)" \
  "$(pad 600 $B)"
game --windowed=1 --fixed-step 16 --frames 700 --user-dir "$WORK/user" --replay "$WORK/pad.rec" \
     --trace "$WORK/trace" || fail "the run failed"
name=$(strings "$WORK/user/Settings/Zandrel3.cfg" | grep '^PLAYE' || true)
[ "$name" = "PLAYESC" ] || fail "the name field holds \"$name\", not PLAYESC"
echo "pad lobby field: ok"
