#!/usr/bin/env bash
# Installing like a Linux game: `cmake --install` into a temporary prefix lays out the program, the
# data, the menu entry, the icons and the README; the installed game, started from another working
# directory without --data, finds its installed data and keeps the user's files under
# $XDG_DATA_HOME/zandrel3.
source "$(dirname "$0")/lib.sh"

build=$(dirname "$GAME")
# A prefix with a space: the menu entry must quote the program's path.
prefix="$WORK/install prefix"
cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$WORK/install.log")"

# 1. The layout.
installed=$prefix/bin/zandrel3
[ -x "$installed" ] || fail "no bin/zandrel3"
share=$prefix/share
for f in zandrel3/ZANDREL3.VF zandrel3/TEXTE zandrel3/TABLE/Sin.tab doc/zandrel3/README.md \
         applications/zandrel3.desktop; do
  [ -e "$share/$f" ] || fail "share/$f is not installed"
done
[ ! -e "$share/zandrel3/ICON" ] && [ ! -e "$share/zandrel3/.generated" ] ||
  fail "share/zandrel3 holds build leftovers: $(ls -A "$share/zandrel3")"
png_size() { od -An -t u1 -j 16 -N 8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/zandrel3.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done
entry=$share/applications/zandrel3.desktop
grep -qx '\[Desktop Entry\]' "$entry" || fail "the menu entry has no [Desktop Entry] group"
grep -qx 'Icon=zandrel3' "$entry" || fail "the menu entry names no zandrel3 icon"
grep -qxF "Exec=\"$installed\"" "$entry" || fail "the menu entry does not start the installed game: $(grep ^Exec= "$entry")"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the menu entry"
fi

# 2. The installed game, from elsewhere, on its own: a few frames and out.
elsewhere=$WORK/elsewhere
mkdir -p "$elsewhere"
unset ZANDREL3_DATA
(cd "$elsewhere" && "$installed" --video none --audio none --windowed --frames 30 --user-dir "$WORK/user") ||
  fail "the installed game did not run 30 frames"
[ -f "$WORK/user/Settings/Zandrel3.cfg" ] || fail "the installed game wrote no settings under --user-dir"

# 3. Which data it took, and where the user's files go without --user-dir: the game works inside
#    its data directory, so its working directory tells.
export XDG_DATA_HOME=$WORK/xdg
(cd "$elsewhere" && exec "$installed" --video none --audio none --windowed --fixed-step 16 --frames 100000000) &
running=$!
cwd=""
# A guard against a hang only: the loop ends as soon as the game has moved into its data.
for _ in $(seq 1200); do
  cwd=$(readlink "/proc/$running/cwd" 2>/dev/null || true)
  [ "$cwd" = "$share/zandrel3" ] && break
  kill -0 "$running" 2>/dev/null || break
  sleep 0.1
done
kill "$running" 2>/dev/null || true
wait "$running" || true
[ "$cwd" = "$share/zandrel3" ] || fail "the installed game works in '$cwd', not in its installed data"
[ -f "$XDG_DATA_HOME/zandrel3/Settings/Zandrel3.cfg" ] || fail "no settings under \$XDG_DATA_HOME/zandrel3"
[ -z "$(ls -A "$elsewhere")" ] || fail "the game left files in the directory it was started from: $(ls -A "$elsewhere")"
echo "install: ok"
