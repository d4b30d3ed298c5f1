#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libdevil-dev libvorbis-dev libogg-dev libtinyxml-dev
  liblzma-dev zlib1g-dev libgl-dev libgl1-mesa-dri libx11-dev libxext-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool xz-utils imagemagick x11-apps libxml2-utils
  clang libclang-rt-14-dev
  fonts-dejavu-core fonts-urw-base35 fonts-liberation libsdl2-image-dev
  libassimp-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
