#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and a first real run need,
# and only those that are missing.
set -euo pipefail
packages=(
  build-essential cmake clang-format
  qt6-base-dev libgl-dev libqscintilla2-qt6-dev qt6-serialport-dev
  fonts-liberation fonts-dejavu-core
  mame-tools mame
  libxcb1-dev xvfb xauth libxtst6
  man-db desktop-file-utils appstream shared-mime-info
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
