#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and benchmarking Glyphsmith needs.
# Idempotent: packages already present are left alone, and apt is only asked when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev qt6-image-formats-plugins
  libqscintilla2-qt6-dev libicu-dev zlib1g-dev
  fonts-liberation fonts-liberation2 fontconfig
  libbenchmark-dev hyperfine locales
  xvfb xauth imagemagick xdotool
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream shared-mime-info dpkg-dev groff-base file
  figlet toilet-fonts cowsay boxes
  chafa jp2a caca-utils gnome-backgrounds desktop-base ukui-wallpapers
  ccache lld
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup-debian: missing packages: ${missing[*]}; run this script as root" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
