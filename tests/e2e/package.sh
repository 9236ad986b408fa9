#!/usr/bin/env bash
# The Debian package as a player meets it: scripts/package.sh makes it from the build and checks it
# (lintian, appstreamcli, desktop-file-validate); apt-get installs it; the installed game runs from
# another directory with a fresh user directory and finds its data in /usr/share/zandrel3; the menu
# entry, the icons, the manual pages and the AppStream metadata are where the desktop and man look
# for them; apt-get remove --purge leaves no file of the package behind.
#
# Installing needs root and dpkg's lock: without them the script says SKIP and exits 77 after
# making and checking the package, unless ZANDREL_NO_SKIP is set (CI), where that is a failure.
source "$(dirname "$0")/lib.sh"

build=$(dirname "$GAME")
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
skip() {
  [ -z "${ZANDREL_NO_SKIP:-}" ] || fail "$1 (ZANDREL_NO_SKIP is set: this run must install the package)"
  echo "SKIP: the package was made and checked but not installed ($1)"
  exit 77
}

# 1. Made and checked: every check ran and passed.
"$scripts/package.sh" "$build" >"$WORK/package.log" 2>&1 ||
  fail "scripts/package.sh failed: $(cat "$WORK/package.log")"
cat "$WORK/package.log"
for tool in lintian appstreamcli desktop-file-validate; do
  grep -qx "$tool: ok" "$WORK/package.log" || fail "$tool did not check the package (scripts/install-deps.sh installs it)"
done
deb=$(tail -1 "$WORK/package.log")
case $(basename "$deb") in
  zandrel3_*-*_"$(dpkg --print-architecture)".deb) ;;
  *) fail "the package is named $(basename "$deb"), not zandrel3_VERSION-REVISION_ARCH.deb" ;;
esac
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section '$(field Section)', not games"
for lib in libsdl2-2.0-0 libepoxy0 libenet7 libc6 libgl1; do
  field Depends | grep -q "\b$lib\b" || fail "the package does not depend on $lib: $(field Depends)"
done
# A release without its entry in the AppStream metadata would show the last one in the software
# centre.
upstream=$(field Version | sed 's/-[^-]*$//')
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/metainfo/org.zandrel3.Zandrel3.metainfo.xml |
  grep -q "<release version=\"$upstream\"" || fail "the AppStream metadata has no release $upstream"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\.||' >"$WORK/contents"
grep -q '^/usr/bin' "$WORK/contents" && fail "the package installs into /usr/bin: $(grep '^/usr/bin' "$WORK/contents")"

# 2. Installed. A zandrel3 already installed here is someone's, not ours to replace and purge.
[ "$(id -u)" = 0 ] || skip "not root"
if dpkg-query -W -f='${Status}\n' zandrel3 2>/dev/null | grep -qv not-installed; then
  skip "a zandrel3 package is installed on this machine already"
fi
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -y -q -o DPkg::Lock::Timeout=300 "$@"; }
purge() { apt_get remove --purge zandrel3 >"$WORK/purge.log" 2>&1; }
trap 'purge || true; rm -rf "$WORK"' EXIT
if ! apt_get install --no-install-recommends "$deb" >"$WORK/install.log" 2>&1; then
  grep -qiE 'could not get lock|unable to acquire the dpkg' "$WORK/install.log" && skip "dpkg is locked by another program"
  fail "apt-get install failed: $(tail -20 "$WORK/install.log")"
fi
dpkg-query -W -f='${Status}\n' zandrel3 | grep -qx 'install ok installed' || fail "zandrel3 is not installed after apt-get install"
dpkg -L zandrel3 >"$WORK/files"

# 3. The installed game, as a player starts it: by name, from his home, with nothing of his yet.
#    It works inside its data directory, so its working directory tells which data it took.
home=$WORK/home
mkdir -p "$home"
unset ZANDREL3_DATA XDG_DATA_HOME
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
[ "$(PATH=$player_path command -v zandrel3)" = /usr/games/zandrel3 ] || fail "zandrel3 is not /usr/games/zandrel3 on a player's PATH"
(cd "$home" && HOME=$home PATH=$player_path exec zandrel3 --video none --audio none --frames 600 >"$WORK/game.log" 2>&1) &
running=$!
cwd=""
# A guard against a hang only: the loop ends as soon as the game has moved into its data.
for _ in $(seq 1200); do
  cwd=$(readlink "/proc/$running/cwd" 2>/dev/null || true)
  [ "$cwd" = /usr/share/zandrel3 ] && break
  kill -0 "$running" 2>/dev/null || break
  sleep 0.1
done
wait "$running" || fail "the installed game failed: $(cat "$WORK/game.log")"
[ "$cwd" = /usr/share/zandrel3 ] || fail "the installed game worked in '$cwd', not in /usr/share/zandrel3"
[ -f "$home/.local/share/zandrel3/Settings/Zandrel3.cfg" ] || fail "the game wrote no settings under ~/.local/share/zandrel3"
[ "$(ls -A "$home")" = .local ] || fail "the game left files in the directory it was started from: $(ls -A "$home")"
(cd "$home" && PATH=$player_path zandrel3-match --seed 1 --frames 20000 --data /usr/share/zandrel3) >"$WORK/match.log" 2>&1 ||
  fail "the installed zandrel3-match failed: $(cat "$WORK/match.log")"
grep -qx "finished: yes" "$WORK/match.log" || fail "the installed zandrel3-match played no match: $(cat "$WORK/match.log")"

# 4. What the desktop, man and the software centre find.
entry=/usr/share/applications/zandrel3.desktop
grep -qx 'Exec=/usr/games/zandrel3' "$entry" || fail "the menu entry does not start /usr/games/zandrel3: $(grep ^Exec= "$entry")"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the installed menu entry"
for size in 32 48 64 128 256; do
  [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/zandrel3.png" ] || fail "no ${size}x${size} icon"
done
appstreamcli validate --no-net /usr/share/metainfo/org.zandrel3.Zandrel3.metainfo.xml >/dev/null ||
  fail "the installed AppStream metadata does not validate"
[ -f /usr/share/doc/zandrel3/copyright ] || fail "no copyright file"
for page in zandrel3 zandrel3-match; do
  grep -qx "/usr/share/man/man6/$page.6.gz" "$WORK/contents" || fail "the package has no man6/$page.6.gz"
  # A system whose dpkg leaves manual pages out (a minimal image) has none to read.
  grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/* && continue
  [ "$(man -w "$page")" = "/usr/share/man/man6/$page.6.gz" ] || fail "man finds $page at '$(man -w "$page")'"
  MANWIDTH=80 man "$page" 2>/dev/null | grep -q "^NAME" || fail "man $page shows no page"
done

# 5. Removed and purged: not a file of it left.
purge || fail "apt-get remove --purge failed: $(tail -20 "$WORK/purge.log")"
trap 'rm -rf "$WORK"' EXIT
if dpkg-query -W -f='${Status}\n' zandrel3 2>/dev/null | grep -qv not-installed; then
  fail "zandrel3 is still known to dpkg after the purge: $(dpkg-query -W -f='${Status}' zandrel3)"
fi
left=()
while read -r path; do
  # Folders other packages share (/usr/games, the icon theme's) stay; the package's own go.
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    case $path in /usr/share/zandrel3*|/usr/share/doc/zandrel3*) left+=("$path") ;; esac
  elif [ -e "$path" ] || [ -L "$path" ]; then
    left+=("$path")
  fi
done <"$WORK/files"
[ ${#left[@]} = 0 ] || fail "left after the purge: ${left[*]}"
echo "package: ok"
