#!/usr/bin/env bash
# The display confirmation after the display-mode dialog (which answers by itself without a
# display): Escape, or 15 s without a click, ends the program with the mode cleared, so the next
# start asks again; a click on GO keeps the mode and goes on to the logos.
source "$(dirname "$0")/lib.sh"

check() { # name, frames, replay lines...
  local name=$1 frames=$2; shift 2
  write_replay "$WORK/$name.rec" "$@"
  "$GAME" -options --data "$DATA" --video none --audio none --fixed-step 16 --frames "$frames" \
      --user-dir "$WORK/$name" --replay "$WORK/$name.rec" --trace "$WORK/$name.trace" 2>/dev/null \
      || fail "$name: the run failed"
}
mode_width() { u32_at "$WORK/$1/Settings/Zandrel3.cfg" 554; }

check escape 200 "$(press ESCAPE 20)"
expect_states_in_order "$WORK/escape.trace" DisplayCheckState DisplayCheckRejectState QuitState
[ "$(mode_width escape)" = 0 ] || fail "Escape kept the display mode"

check timeout 1100 "# nothing pressed"
expect_states_in_order "$WORK/timeout.trace" DisplayCheckState DisplayCheckRejectState QuitState
last=$(awk '$3 == "DisplayCheckRejectState" { print $1 }' "$WORK/timeout.trace")
[ "$last" -ge 930 ] || fail "the confirmation gave up after $last frames, before 15 s"
[ "$(mode_width timeout)" = 0 ] || fail "waiting kept the display mode"

check accept 400 "20 pointer 578 413" "30 button down 1" "33 button up 1"
expect_states_in_order "$WORK/accept.trace" DisplayCheckState DisplayCheckAcceptState DisplayCheckDoneState LogoEnterState
[ "$(mode_width accept)" != 0 ] || fail "GO did not keep the display mode"
echo "display check: ok"
