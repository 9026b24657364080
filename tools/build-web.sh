#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/: bricks.wasm, bricks.js, bricks.data (the
# generated sounds and the font), the page, its manifest and icons, and the service worker.
# Installs what is missing first; the libraries are built once per machine (tools/web-deps.sh).
#
#   --test   a test build into build-web-test/site/, which hands the state dump to the page
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
test_build=OFF
out=build-web
if [ "${1:-}" = "--test" ]; then
    test_build=ON
    out=build-web-test
fi
jobs=${BRICKS_WEB_JOBS:-8}

t0=$(date +%s.%N)
step_start=$t0
step() {
    local now
    now=$(date +%s.%N)
    printf 'build-web: %-14s %6.1f s\n' "$1" "$(awk "BEGIN{print $now - $step_start}")" >&2
    step_start=$now
}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# The compiler, the tools Debian's sources are built with, and a deb-src line for the same archive
# so that `apt-get source` finds them.
need=(emscripten node-acorn dpkg-dev unicode-data tcl perl python3 vorbis-tools)
missing=()
for p in "${need[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sources=/etc/apt/sources.list.d/debian.sources
updated=""
if [ -f "$sources" ] && ! grep -q '^Types:.*deb-src' "$sources"; then
    $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
    updated=yes
elif [ ! -f "$sources" ] && ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    # An older layout: a deb-src twin of each deb line.
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/bricks-src.list >/dev/null
    updated=yes
fi
if [ ${#missing[@]} -gt 0 ] || [ -n "$updated" ]; then
    $sudo apt-get update -qq
    [ ${#missing[@]} -gt 0 ] && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn$' || true)
[ -n "$acorn" ] && export NODE_PATH="$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}"
step packages

# The sounds and the icons are made by our own tools, in the desktop build.
bash tools/packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target sounds webicon >/dev/null
step native-tools

# The browser gets the sounds as Ogg Vorbis, a twentieth of the WAVs' bytes. The minute-long music
# loops take the lowest quality with nothing above 11 kHz, where little of their sound lies; they
# stay at 44.1 kHz, since the mixer's resampling would cut the end of some loops short. A fixed
# stream number makes the same WAV the same file; only changed WAVs are encoded again.
sounds="$root/$out/sounds"
mkdir -p "$sounds"
for ogg in "$sounds"/*.ogg; do
    [ -e "$ogg" ] && [ ! -e "build/Sounds/$(basename "$ogg" .ogg).wav" ] && rm "$ogg"
done
for wav in build/Sounds/*.wav; do
    ogg="$sounds/$(basename "$wav" .wav).ogg"
    [ "$ogg" -nt "$wav" ] && [ "$ogg" -nt tools/build-web.sh ] || echo "$wav"
done | xargs -r -P "$jobs" -I{} sh -c '
    name=$(basename "$1" .wav)
    case "$name" in
        *_bgm*) set -- "$1" -q -1 --advanced-encode-option lowpass_frequency=11 ;;
        *) set -- "$1" -q 1 ;;
    esac
    log="$0/$name.log"
    if oggenc -Q --serial 1 "$@" -o "$0/$name.ogg.part" 2>"$log"; then
        mv "$0/$name.ogg.part" "$0/$name.ogg" && rm "$log"
    else
        cat "$log" >&2
        exit 255
    fi' "$sounds" {}
step sounds

prefix=$(bash tools/web-deps.sh | tail -1)
step libraries

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
# New libraries are a new prefix, and CMake keeps what it found in the old one: start afresh.
if [ -f "$out/obj/CMakeCache.txt" ] && ! grep -qx "CMAKE_PREFIX_PATH:[A-Z]*=$prefix" "$out/obj/CMakeCache.txt"; then
    rm -rf "$out/obj"
fi
emcmake cmake -S . -B "$out/obj" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRICKS_WERROR=ON \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBRICKS_WEB_SOUNDS="$sounds" -DBRICKS_WEB_TEST=$test_build >/dev/null
cmake --build "$out/obj" -j "$jobs" --target bricks
step game

# The site: what the server serves, and nothing else.
site="$out/site"
rm -rf "$site"
mkdir -p "$site"
cp "$out/obj/bricks.js" "$out/obj/bricks.wasm" "$out/obj/bricks.data" "$site/"
cp app/web/index.html app/web/page.js app/web/page.css app/web/manifest.webmanifest "$site/"
build/tools/webicon/webicon 192 "$site/icon-192.png"
build/tools/webicon/webicon 512 "$site/icon-512.png"
build/tools/webicon/webicon 512 "$site/icon-maskable-512.png" maskable
# The service worker caches exactly these files under a name made from their contents: a new
# build is a new cache, filled whole before it replaces the old one.
files=$(cd "$site" && ls | LC_ALL=C sort)
version=$(cd "$site" && cat $files | sha256sum | cut -c1-16)
list=$(printf '"./",' ; for f in $files; do printf '"%s",' "$f"; done)
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|${list%,}|" app/web/sw.js >"$site/sw.js"
step site
printf 'build-web: %-14s %6.1f s\n' total "$(awk "BEGIN{print $(date +%s.%N) - $t0}")" >&2
echo "build-web: the game is in $site (version $version)" >&2
