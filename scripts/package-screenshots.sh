#!/usr/bin/env bash
# scripts/package-screenshots.sh [BUILD_DIR]: retakes the screenshots the AppStream metadata shows
# (packaging/org.zandrel3.Zandrel3.metainfo.xml) into docs/screenshots/.
#
# scripts/screenshots.sh walks through the game at 640 x 480; four of its pictures are kept, as
# 256-colour PNG files (a software centre shows them small, and the repository keeps them small).
# Needs ImageMagick (scripts/install-deps.sh). Look at them before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
scripts/screenshots.sh "$build" "$shots"
mkdir -p docs/screenshots
# picture of scripts/screenshots.sh -> name in the metadata
for pair in match-11:match title-06:title match-01:selection story-02:story; do
  from=$shots/${pair%%:*} to=docs/screenshots/${pair##*:}.png
  src=$from.png
  [ -f "$src" ] || src=$from.bmp
  [ -f "$src" ] || { echo "no picture ${pair%%:*} from scripts/screenshots.sh" >&2; exit 1; }
  # ImageMagick 6 reports the game's BMP size field and exits with 1, yet writes the picture.
  convert "$src" -strip -dither FloydSteinberg -colors 256 "PNG8:$to" 2>/dev/null || true
  [ -s "$to" ] || { echo "could not convert $src" >&2; exit 1; }
  echo "$to: $(du -k "$to" | cut -f1) KiB"
done
