#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing; idempotent.
# `setup.sh fuzz` adds what `make fuzz` needs (clang and its libFuzzer runtime).
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config
      libbullet-dev libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev
      libsqlite3-dev libstb-dev fonts-dejavu-core zlib1g-dev libgif-dev
      libfluidsynth-dev timgm6mb-soundfont libebur128-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth libgl1-mesa-dri libegl1 libegl-mesa0)
if [ "${1:-}" = "fuzz" ]; then PKGS+=(clang libclang-rt-dev); fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
