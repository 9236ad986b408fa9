#!/usr/bin/env bash
# The process shell end to end: a headless run of N frames saves the default settings; the
# screenshot key of a run that draws nothing writes no picture; a second copy is refused while the
# first runs; a wrong argument exits 2 with the usage.
source "$(dirname "$0")/lib.sh"

user=$WORK/user
game --user-dir "$user" --frames 120 || fail "a 120-frame run did not exit 0"
cfg=$user/Settings/Zandrel3.cfg
[ -f "$cfg" ] || fail "no settings file written"
[ "$(stat -c %s "$cfg")" = 570 ] || fail "settings file is not 570 bytes"
[ "$(u32_at "$cfg" 8)" = 2 ] || fail "GAME LEVEL default is not 2"
[ "$(u32_at "$cfg" 12)" = 5 ] || fail "START SPEED default is not 5"
[ "$(u32_at "$cfg" 94)" = 100000 ] || fail "first default high score is not 100000"
# Names are stored complemented: no byte of the first name is a plain capital letter.
first_name=$(od -An -t u1 -j 114 -N 4 "$cfg")
for b in $first_name; do [ "$b" -ge 128 ] || fail "high-score name bytes are not complemented ($first_name)"; done

# The screenshot key on a run that draws nothing: no picture, and a line on stderr that says why.
write_replay "$WORK/shot.rec" "$(press F3 20)"
game --user-dir "$WORK/user0" --fixed-step 16 --frames 60 --replay "$WORK/shot.rec" 2>"$WORK/shot.err" ||
  fail "a run with the screenshot key failed"
grep -q "no screenshot written" "$WORK/shot.err" || fail "F3 without pictures said nothing: $(cat "$WORK/shot.err")"
ls "$WORK/user0"/Scr*.bmp >/dev/null 2>&1 && fail "F3 wrote a picture of a run that draws nothing"

# A second copy while the first runs: the message, exit 0, and the first copy is undisturbed.
"$GAME" --data "$DATA" --video none --audio none --windowed --user-dir "$WORK/user1" \
    --frames 100000000 --fixed-step 16 &
first=$!
lock=$XDG_RUNTIME_DIR/Zandrel_3_Mutex.lock
# Wait until the first copy holds the lock, looking it up in /proc/locks so that the check itself
# never takes the lock from under the starting copy.
held() { [ -e "$lock" ] && grep -q ":$(stat -c %i "$lock") " /proc/locks; }
for _ in $(seq 3000); do
  if held; then break; fi
  kill -0 "$first" 2>/dev/null || fail "the first copy ended early"
  sleep 0.1
done
out=$(game --user-dir "$WORK/user2" --frames 10 2>&1) || fail "second copy did not exit 0"
kill "$first"
wait "$first" || true
echo "$out" | grep -q "'Zandrel3' is already running." || fail "second copy did not say it is already running: $out"
[ ! -e "$WORK/user2/Settings/Zandrel3.cfg" ] || fail "the refused copy wrote settings"
# SIGTERM closes the game like the window's close button: the first copy shut down in order.
[ -f "$WORK/user1/Settings/Zandrel3.cfg" ] || fail "the first copy did not save its settings when asked to close"

# Wrong arguments
set +e
"$GAME" --bogus >/dev/null 2>"$WORK/err"; status=$?
set -e
[ "$status" = 2 ] || fail "--bogus exited $status, not 2"
grep -q "usage: zandrel3" "$WORK/err" || fail "--bogus did not print the usage"
set +e
"$GAME" --data "$WORK/nowhere" --frames 1 >/dev/null 2>&1; status=$?
set -e
[ "$status" = 2 ] || fail "a missing --data directory exited $status, not 2"
echo "shell lifecycle: ok"
