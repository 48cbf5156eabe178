#!/usr/bin/env bash
# Installs every package the build, the tests and the IDE need (Debian 12).
# Shared by .ci/run and the README's commands; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang clang-format lld
  libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
  qt6-base-dev libqscintilla2-qt6-dev fonts-dejavu-core xvfb xauth poppler-utils breeze-icon-theme libqt6svg6
  gcc-arm-none-eabi binutils-arm-none-eabi libnewlib-arm-none-eabi libunicorn-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
