#!/usr/bin/env bash
# scripts/package.sh [BUILD_DIR]: makes the Debian package of a built tree (default build/) and
# checks it as Debian does.
#
# The package lands in BUILD_DIR/deb/ as zandrel3_VERSION-REVISION_ARCH.deb (cmake/ZandrelPackage.cmake
# says what goes in); its path is the last line printed. Then, when the tools are installed
# (scripts/install-deps.sh installs them): lintian on the package, appstreamcli on its AppStream
# metadata and desktop-file-validate on its menu entry. An error or a warning of any of them fails
# the script; lintian's overrides, each with its reason, are in packaging/lintian-overrides.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
for f in zandrel3 zandrel3-match data/ZANDREL3.VF packaging/zandrel3.6.gz CPackConfig.cmake; do
  [ -e "$build/$f" ] || { echo "package: $build/$f is missing: build first (scripts/build.sh $build)" >&2; exit 2; }
done

out=$build/deb
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; echo "package: cpack failed" >&2; exit 1; }
debs=("$out"/zandrel3_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "package: cpack made no package" >&2; exit 1; }
deb=${debs[0]}
rm -rf "$out/_CPack_Packages"

status=0
check() { # NAME COMMAND...: runs a check when its tool is there
  if ! command -v "$2" >/dev/null; then echo "$1: not checked, $2 is not installed"; return; fi
  local log=$out/$1.log
  if "${@:2}" >"$log" 2>&1; then echo "$1: ok"; else echo "$1: FAILED"; status=1; fi
  sed 's/^/  /' "$log"
}
unpacked=$out/contents
dpkg-deb -x "$deb" "$unpacked"
check lintian lintian --display-info --fail-on error,warning "$deb"
check appstreamcli appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
check desktop-file-validate desktop-file-validate "$unpacked"/usr/share/applications/zandrel3.desktop
rm -rf "$unpacked"
echo "package: $(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "depends: $(dpkg-deb -f "$deb" Depends)"
echo "$deb"
exit $status
