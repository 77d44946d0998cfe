#!/usr/bin/env bash
# Installs from Debian's packages whatever building, running and testing Skribel needs.
# Quick when everything is there: apt-get runs only for packages that are missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config python3
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev qt6-svg-dev libqscintilla2-qt6-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libpotrace-dev libqpdf-dev
  xvfb xdotool openbox wmctrl x11-utils imagemagick desktop-file-utils librsvg2-bin poppler-utils
  fonts-wine fonts-dejavu-core
  clang clang-format libclang-rt-14-dev
  gnuplot-nox
  debhelper lintian appstream man-db bash-completion
  weston qt6-wayland
  dbus-daemon at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
