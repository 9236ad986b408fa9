#!/usr/bin/env bash
# The network lobby's IP ADDRESS field as a player types into it. Title, 2PLAYERS, NETWORK, JOIN;
# a click on the field, which still shows its default "000.000.000.000", selects all of it, so
# typing 127.0.0.1 replaces it (it used to append to it); RETURN takes it and REFRESH (R) searches
# there. A second run types a host name over the address it kept: BACKSPACE clears a text of the
# player's own as usual, and lower case comes out as the menu font's capitals. The settings file
# keeps what was typed.
source "$(dirname "$0")/lib.sh"

# The address field: the joiner page's second row (y 321), right of its 166-pixel label.
FIELD_X=385 FIELD_Y=321
to_lobby() { press RETURN 10; press 2 150; press N 230; press J 310; }
type_text() {
  local text=$1 frame=$2 i
  for ((i = 0; i < ${#text}; i++)); do
    echo "$((frame + 2 * i)) char $(printf '%d' "'${text:i:1}")"
  done
}
address_in_settings() { tr '\0' '\n' < "$WORK/user/Settings/Zandrel3.cfg" | grep -a -x -e "$1" > /dev/null; }

mkdir -p "$WORK/user"
write_replay "$WORK/replace.rec" "$(to_lobby)" "$(click 420 $FIELD_X $FIELD_Y)" "$(type_text 127.0.0.1 440)" \
  "$(press RETURN 470)" "$(press R 500)"
game --windowed=1 --fixed-step 16 --frames 600 --user-dir "$WORK/user" --replay "$WORK/replace.rec" \
     --trace "$WORK/replace.trace" 2> "$WORK/replace.err" || fail "the first run failed: $(cat "$WORK/replace.err")"
address_in_settings 127.0.0.1 || fail "the typed address did not replace the default: $(tr '\0' ' ' < "$WORK/user/Settings/Zandrel3.cfg" | grep -a -o '[0-9.]*127[0-9.]*')"

{
  to_lobby
  click 420 $FIELD_X $FIELD_Y
  for ((f = 440; f < 476; f += 4)); do press BACK "$f"; done
  type_text localhost 480
  press RETURN 510
  press R 540
} | sort -n -s -k1,1 > "$WORK/name.rec"
game --windowed=1 --fixed-step 16 --frames 660 --user-dir "$WORK/user" --replay "$WORK/name.rec" \
     --trace "$WORK/name.trace" 2> "$WORK/name.err" || fail "the second run failed: $(cat "$WORK/name.err")"
address_in_settings LOCALHOST || fail "the host name was not kept"
echo "lobby address: ok"
