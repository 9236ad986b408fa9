#!/usr/bin/env bash
# scripts/compare-music.sh [BUILD_DIR] [OUT_DIR]: renders every track of the content pack once
# through the game's own player (zandrel3-xm2wav) and once through openmpt123, side by side in
# OUT_DIR (default BUILD_DIR/music-renders) with a spectrogram of each, and of every effect in
# OUT_DIR/effects, when sox is there; then runs the test that compares their loudness window by window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/music-renders}
command -v openmpt123 >/dev/null || { echo "openmpt123 is missing: run scripts/install-deps.sh" >&2; exit 1; }
mkdir -p "$out"
for module in "$build"/data/MUSIQUE/*.XM; do
  name=$(basename "$module" .XM)
  [ "$name" = MUSNULL ] && continue
  nice -n 10 openmpt123 --batch --quiet --force --samplerate 44100 --no-float --output "$out/$name.openmpt.wav" "$module" >/dev/null
  # openmpt plays the song once; ours loops forever, so it renders as long (plus a second).
  bytes=$(stat -c %s "$out/$name.openmpt.wav")
  seconds=$(( (bytes - 44) / 176400 + 1 ))
  nice -n 10 "$build/zandrel3-xm2wav" "$module" "$out/$name.game.wav" --seconds "$seconds"
  if command -v sox >/dev/null; then
    for side in game openmpt; do
      sox "$out/$name.$side.wav" -n remix - spectrogram -x 1400 -y 300 -z 90 -t "$name ($side)" -o "$out/$name.$side.png"
    done
  fi
  echo "$name: $seconds s"
done
# The effects are wave files sox reads as they are: one spectrogram each, to look at.
if command -v sox >/dev/null; then
  mkdir -p "$out/effects"
  for effect in "$build"/data/SON/*.WAV; do
    name=$(basename "$effect" .WAV)
    sox "$effect" -n remix - spectrogram -x 600 -y 257 -t "$name" -o "$out/effects/$name.png"
  done
fi
"$build/tests/tests_content" --gtest_filter='MusicPack.AnIndependentPlayerHearsTheSameSongs'
