#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need.
# Safe to run again: it updates the package lists once, and only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config mold
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libwebkit2gtk-4.0-dev
  libsqlcipher-dev libssl-dev
  libcpprest-dev libboost-dev libboost-system-dev
  liblog4cplus-dev libcrypto++-dev libexpat1-dev uuid-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth prosody lua-bitop
  xcompmgr x11-xserver-utils
  libgtk-3-dev libpango1.0-dev libcairo2-dev libx11-dev
  fonts-dejavu-core fonts-noto-cjk fonts-noto-color-emoji adwaita-icon-theme
  lldb-14
  libgloox-dev
  xdotool xclip libxss-dev x11-utils
  libcanberra-dev
  trayer openbox scrot
  desktop-file-utils
  dbus dbus-bin at-spi2-core dconf-gsettings-backend
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
# The Prosody package starts a system daemon; the tests run their own instance instead.
DEBIAN_FRONTEND=noninteractive RUNLEVEL=1 $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
