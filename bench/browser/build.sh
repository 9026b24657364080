#!/usr/bin/env bash
# Builds the frame benchmark twice, in Release: for the desktop into build-bench/ and for the
# browser into build-web-bench/site/ (frame.html), with the libraries tools/web-deps.sh built.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
jobs=${BRICKS_WEB_JOBS:-8}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRICKS_BENCH=ON >/dev/null
cmake --build build-bench -j "$jobs" --target frame_ratio sounds
acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn$' || true)
[ -n "$acorn" ] && export NODE_PATH="$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}"
prefix=$(bash tools/web-deps.sh | tail -1)
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
mkdir -p build-web-bench/none
emcmake cmake -S . -B build-web-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRICKS_WERROR=ON \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBRICKS_BENCH=ON \
    -DBRICKS_WEB_SOUNDS="$root/build-web-bench/none" -DBRICKS_BENCH_SOUNDS="$root/build-bench/Sounds" >/dev/null
cmake --build build-web-bench -j "$jobs" --target frame_ratio
