#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, fuzz and generate its content.
# Idempotent: packages already present are left alone, and apt runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git ccache
  clang libclang-rt-14-dev
  libsdl2-dev libepoxy-dev libglm-dev libimgui-dev libenet-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libmpg123-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core espeak-ng lame
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 libosmesa6 mesa-utils xvfb xauth
  openmpt123 sox
  dpkg-dev fakeroot lintian appstream desktop-file-utils man-db imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
