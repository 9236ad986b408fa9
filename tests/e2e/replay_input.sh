#!/usr/bin/env bash
# Replays drive the whole program: a recorded Escape skips the logos and a second one leaves the
# title menu, which ends the run in order; a damaged recording is refused with the file and line
# before anything starts.
source "$(dirname "$0")/lib.sh"

rec=$WORK/escape.rec
printf '# Zandrel3 input recording\n5 motion 3 -2\n10 key down ESCAPE\n12 key up ESCAPE\n200 key down ESCAPE\n202 key up ESCAPE\n' > "$rec"
# Without the Escape this run would go on for ever; the guard only turns a hang into a failure.
timeout 300 "$GAME" --data "$DATA" --video none --audio none --windowed --fixed-step 16 \
    --frames 100000000 --user-dir "$WORK/user" --replay "$rec" || fail "the replayed Escapes did not end the run"
[ -f "$WORK/user/Settings/Zandrel3.cfg" ] || fail "the run ended without saving the settings"

# Recording a run writes a readable recording.
game --user-dir "$WORK/user" --frames 30 --record "$WORK/out.rec" || fail "a recorded run failed"
[ -f "$WORK/out.rec" ] || fail "no recording written"

printf '3 key down LEFTT\n' > "$WORK/bad.rec"
set +e
game --user-dir "$WORK/user" --frames 10 --replay "$WORK/bad.rec" 2>"$WORK/err"; status=$?
set -e
[ "$status" = 2 ] || fail "a malformed recording exited $status, not 2"
grep -q "bad.rec:1" "$WORK/err" || fail "the message does not name the file and line: $(cat "$WORK/err")"
echo "replay input: ok"
