#!/usr/bin/env bash
# Installs the Debian packages Paring needs to build, test and run. Idempotent: installs only what
# is missing, so running it on a machine that has everything costs about a second.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev libgles-dev libglu1-mesa-dev libgl1-mesa-dri
  libegl-mesa0 libglx-mesa0
  libglm-dev libbullet-dev libopenal-dev libsndfile1-dev libtbb-dev
  libfreetype-dev libharfbuzz-dev libunibreak-dev libstb-dev libtinygltf-dev nlohmann-json3-dev
  libcurl4-openssl-dev libssl-dev
  fonts-dejavu-core fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  libcgal-dev
  xvfb xauth xdotool sox
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
