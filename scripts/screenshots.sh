#!/usr/bin/env bash
# scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# Walks through the game's screens with replays, headless, pressing F3 (the screenshot key) along
# the way, and gathers the pictures in OUT_DIR (default BUILD_DIR/screenshots) as NAME-NN.png when
# ImageMagick's convert is there, else as the game's own BMP files. The replays skip the logos with
# a key, so the tours below are in step with the frames of a fixed 16 ms step. The match tour and
# the tournament tour carry the tester's marker file, whose keys hand both boards to the computer
# (F4, F8) and end a match at once (F5).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/screenshots}")
game=$build/zandrel3
[ -x "$game" ] || { echo "no game at $game: build it first (scripts/build.sh)" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"

press() { echo "$2 key down $1"; echo "$(($2 + 2)) key up $1"; }
shot() { local f; for f in "$@"; do press F3 "$f"; done; }
click() { echo "$1 pointer $2 $3"; echo "$(($1 + 1)) button down 1"; echo "$(($1 + 4)) button up 1"; }

# tour NAME FRAMES MARKER(yes|no) [--options GAME OPTIONS --] REPLAY LINES...
# The game runs in a window of 640 x 480 unless other options are given.
tour() {
  local name=$1 frames=$2 marker=$3; shift 3
  local options=(--windowed=1)
  if [ "${1:-}" = "--options" ]; then
    shift
    options=()
    while [ "$1" != "--" ]; do options+=("$1"); shift; done
    shift
  fi
  local user=$work/$name
  mkdir -p "$user"
  [ "$marker" = yes ] && touch "$user/BetaTest.hbk"
  printf '%s\n' "$@" | sort -n -s -k1,1 >"$work/$name.rec"
  "$game" "${options[@]}" --data "$build/data" --video offscreen --audio none --fixed-step 16 \
      --frames "$frames" --user-dir "$user" --replay "$work/$name.rec" --trace "$work/$name.trace" \
      >"$work/$name.log" 2>&1 || { echo "the $name tour failed:" >&2; cat "$work/$name.log" >&2; exit 1; }
  local n=0 bmp
  for bmp in "$user"/Scr*.bmp; do
    [ -e "$bmp" ] || continue
    n=$((n + 1))
    # ImageMagick warns about the size field of the game's BMP header, but converts; where it is
    # missing or fails (a stand-in of the same name), the picture is kept as it was written.
    local stem
    stem=$out/$(printf '%s-%02d' "$name" "$n")
    command -v convert >/dev/null && convert "$bmp" "$stem.png" 2>/dev/null && [ -s "$stem.png" ] ||
      { rm -f "$stem.png"; cp "$bmp" "$stem.bmp"; }
  done
  echo "$name: $n pictures; states: $(awk '$2 == "flow" { print $3 }' "$work/$name.trace" | grep -v Fade | uniq | tr '\n' ' ')"
}

# The display confirmation, the logos and the title scene at several moments.
tour display 120 no --options -options -- "$(shot 60)"
tour title 1500 no "$(shot 5 60 300 500 700 1000 1400)"

# The options pages and the high scores, by their hotkeys.
tour options 1100 no "$(press RETURN 10)" "$(press O 150)" "$(press G 250)" "$(shot 330)" "$(press ESCAPE 400)" \
    "$(press S 480)" "$(shot 560)" "$(press ESCAPE 620)" "$(press K 700)" "$(shot 780)" "$(press ESCAPE 840)" \
    "$(press H 920)" "$(shot 1000)"

# A practice match, both boards played by the computer: player selection, the versus screen, the
# match every few seconds (bonuses come once the meters fill), the exit menu over it, the info
# panel, then the match ended by F5 and the versus screen after it.
match_shots=$(shot $(seq 1300 300 3700))
tour match 4900 yes "$(press RETURN 10)" "$(press 1 150)" "$(press P 250)" "$(shot 450)" "$(click 600 320 149)" \
    "$(shot 800)" "$(click 900 320 130)" "$(press F4 1100)" "$(press F8 1110)" "$match_shots" \
    "$(press ESCAPE 3900)" "$(shot 3950)" "$(press ESCAPE 4000)" "$(press F1 4100)" "$(shot 4150)" "$(press F1 4200)" \
    "$(press F5 4300)" "$(shot 4500 4700)"

# The first stage story of a tournament, left alone while its lines fly out of the vortex.
tour story 760 no "$(press RETURN 10)" "$(press 1 150)" "$(press T 200)" "$(shot 450 560 680)"

# A one-player tournament won match by match (F5): the stage stories, the final story and the
# credits pages. GO is clicked every second; END pages through the credits.
tournament=("$(press RETURN 10)" "$(press 1 150)" "$(press T 200)" "250 pointer 320 140")
for ((f = 300; f < 5600; f += 60)); do
  tournament+=("$(click $f 320 140)" "$(press END $((f + 20)))" "$(press F5 $((f + 40)))")
done
tour tournament 5700 yes "${tournament[@]}" "$(shot 330 380 1100 3240 3500 3950 4400 5100)"

echo "pictures in $out"
