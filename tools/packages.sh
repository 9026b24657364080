#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and runs with (once per machine).
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
    libbox2d-dev libsqlite3-dev libsecret-1-dev libcurl4-openssl-dev nlohmann-json3-dev libre2-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    dbus-daemon dbus-bin gnome-keyring python3
    libcpp-httplib-dev libssl-dev openssl libsodium-dev libargon2-dev libpq-dev postgresql xdg-utils
    libmicrohttpd-dev libgnutls28-dev zlib1g-dev sslscan pngquant vorbis-tools
    clang-14 libclang-rt-14-dev ccache
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
