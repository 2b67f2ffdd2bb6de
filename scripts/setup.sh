#!/usr/bin/env bash
# Installs what the project needs on Debian 12, configures build/ and builds everything there,
# or only the targets named as arguments (scripts/run-demo.sh needs just the two programs and
# the demo data folder, not the tests and benchmarks).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
packages=(build-essential cmake pkg-config git
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libwebkit2gtk-4.0-dev
  libjpeg62-turbo-dev libssl-dev libv4l-dev
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick fonts-ipafont-gothic
  locales ibus ibus-gtk3 ibus-mozc
  util-linux iproute2 hostname
  clang libclang-rt-14-dev)
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The Japanese locale pupils run in, for the typing tests.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  $sudo_cmd sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP\.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $sudo_cmd tee -a /etc/locale.gen > /dev/null
  $sudo_cmd locale-gen > /dev/null
fi
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
if [ $# -gt 0 ]; then
  cmake --build "$here/build" -j "$(nproc)" --target "$@"
else
  cmake --build "$here/build" -j "$(nproc)"
fi
