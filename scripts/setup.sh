#!/usr/bin/env bash
# Installs the Debian packages KORVA builds and runs with, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libfluidsynth-dev libjack-jackd2-dev fluid-soundfont-gm
  libadplug-dev libasound2-dev console-setup-linux libstb-dev libpng-dev
  libncurses-dev zlib1g-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev tmux python3-mido
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
