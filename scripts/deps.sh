#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run, when it is missing.
# Idempotent; prints nothing when everything is there.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config git
  # libraries
  libsdl1.2-dev libopenal-dev libalut-dev libvorbis-dev libcurl4-openssl-dev libbz2-dev
  libpng-dev libjpeg-dev zlib1g-dev libfltk1.3-dev fluid libtinyxml-dev libglew-dev libboost-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev libxrandr-dev
  # https to the score server
  ca-certificates
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils xdotool libxdamage-dev python3 openssl
  # recordings are checked with a real player's tools
  ffmpeg
  # fuzz targets: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # asset tools (tools/make_data.sh): fonts, pictures, Ogg Vorbis encoding, voices
  libfreetype-dev libgif-dev libogg-dev fonts-dejavu-core espeak-ng sox vorbis-tools
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
