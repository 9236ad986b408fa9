#!/usr/bin/env bash
# --audio wav:FILE: the game's mixed output lands in a WAV file, and a run without sound works too.
source "$(dirname "$0")/lib.sh"

"$GAME" --data "$DATA" --video none --windowed --user-dir "$WORK/user" --frames 60 --fixed-step 16 \
    --audio "wav:$WORK/out.wav" || fail "a run writing a WAV file failed"
[ -f "$WORK/out.wav" ] || fail "no WAV file written"
[ "$(head -c 4 "$WORK/out.wav")" = RIFF ] || fail "the output is not a RIFF file"
[ "$(dd if="$WORK/out.wav" bs=1 skip=8 count=4 2>/dev/null)" = WAVE ] || fail "the output is not a WAVE file"
echo "audio wav: ok"
