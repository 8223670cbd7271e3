#!/usr/bin/env bash
# Every Debian package the build, the tests and the demo need. Both README commands run this.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libsqlite3-dev sqlite3
  libcurl4-openssl-dev libssl-dev openssl ca-certificates
  libp11-dev libp11-kit-dev softhsm2 opensc
  libbz2-dev bzip2
  libgumbo-dev nlohmann-json3-dev
  libfreexl-dev libzip-dev libxlsxwriter-dev zip unzip
  clang libclang-rt-dev lld
  libcpp-httplib-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-arphic-uming fonts-wqy-zenhei fontconfig libfontconfig-dev
  xvfb xauth x11-utils poppler-utils xdotool scrot
  python3 python3-openpyxl python3-xlrd python3-xlwt python3-docx
)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${PKGS[@]}"
