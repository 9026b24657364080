#!/usr/bin/env bash
# Builds the game's libraries for the browser from their Debian source packages, once per machine,
# into a cache folder keyed by the package versions and this recipe. Prints that folder (the
# install prefix the web build points CMake at) as its last line.
#
# Emscripten's own ports would download libraries from the internet; Debian's sources come with
# Debian's patches applied by `apt-get source`, and what Debian's build generates (RE2's Unicode
# tables, SQLite's amalgamation) is generated here the same way.
#
#   BRICKS_WEB_CACHE   the cache root (default ~/.cache/bricks-web)
#   BRICKS_WEB_JOBS    parallel jobs (default 8)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs=${BRICKS_WEB_JOBS:-8}
cache_root=${BRICKS_WEB_CACHE:-$HOME/.cache/bricks-web}

# Debian source package and the library it gives, in build order (later ones link earlier ones).
sources=(zlib libsdl2 freetype libsdl2-ttf libsdl2-mixer libsdl2-image box2d sqlite3 re2 nlohmann-json3)

# The compiler runs Node with acorn: a node that is not Debian's own finds Debian's Node modules
# only when told where they are.
acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn$' || true)
[ -n "$acorn" ] && export NODE_PATH="$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}"

step_start=0
step() {
    local now
    now=$(date +%s.%N)
    [ "$step_start" != 0 ] && printf 'web-deps: %-16s %6.1f s\n' "$step_name" "$(awk "BEGIN{print $now - $step_start}")" >&2
    step_name=$1
    step_start=$now
}

# The version of each source package apt would fetch; with the recipe's own text they name the cache.
versions=""
for p in "${sources[@]}"; do
    v=$(apt-cache showsrc "$p" 2>/dev/null | awk '/^Version:/{print $2; exit}')
    if [ -z "$v" ]; then
        echo "web-deps: apt knows no source package $p (is there a deb-src line?)" >&2
        exit 1
    fi
    versions+="$p=$v "
done
key=$(printf '%s\n%s\n%s\n' "$versions" "$(emcc --version | head -1)" "$(cat "$0")" | sha256sum | cut -c1-16)
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
    echo "web-deps: cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

work="$cache_root/work"
# Sources unpacked by an earlier, failed run are kept; only builds start over.
rm -rf "$prefix" "$work"/build-*
mkdir -p "$work" "$prefix"
cd "$work"

# apt-get source fetches the newest version first; a security update's files can be missing from
# a snapshot mirror, so each older version of the same release is tried after it.
fetch() {
    local p=$1 v
    for v in $(apt-cache showsrc "$p" | awk '/^Version:/{print $2}'); do
        if apt-get source -qq "$p=$v" >"$work/fetch-$p.log" 2>&1; then return 0; fi
    done
    echo "web-deps: cannot fetch the source of $p; see $work/fetch-$p.log" >&2
    exit 1
}
srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

step fetch
for p in "${sources[@]}"; do [ -n "$(srcdir "$p")" ] || fetch "$p"; done

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2)
# Configures, builds and installs one CMake project; its log stays in the work folder.
cmake_build() {
    local name=$1 src=$2
    shift 2
    if ! { emcmake cmake -S "$src" -B "$work/build-$name" "${common[@]}" "$@" &&
           cmake --build "$work/build-$name" -j "$jobs" &&
           cmake --install "$work/build-$name"; } >"$work/$name.log" 2>&1; then
        tail -30 "$work/$name.log" >&2
        echo "web-deps: $name did not build; see $work/$name.log" >&2
        exit 1
    fi
}

# Debian's zlib source drops the files its CMake build names for Windows: its own configure.
step zlib
if ! { cp -r "$(srcdir zlib)" "$work/build-zlib" && cd "$work/build-zlib" &&
       emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a &&
       emmake make install; } >"$work/zlib.log" 2>&1; then
    tail -30 "$work/zlib.log" >&2
    echo "web-deps: zlib did not build; see $work/zlib.log" >&2
    exit 1
fi
cd "$work"

step sdl2
cmake_build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
sdl=(-DSDL2_INCLUDE_DIR="$prefix/include/SDL2" -DSDL2_LIBRARY="$prefix/lib/libSDL2.a")

step freetype
cmake_build freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

step sdl2-ttf
cmake_build sdl2-ttf "$(srcdir libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# The browser's sounds are Ogg Vorbis, decoded by the stb_vorbis that comes inside the mixer's
# source: no decoder library to build.
step sdl2-mixer
cmake_build sdl2-mixer "$(srcdir libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

# Pictures are only written (a PNG of the screen); stb and miniz come inside the source.
step sdl2-image
cmake_build sdl2-image "$(srcdir libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

step box2d
cmake_build box2d "$(srcdir box2d)" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF

# Debian ships SQLite's full tree; the amalgamation is made from it as upstream's release is.
# A page is one process with one connection: exclusive locking keeps the write-ahead log's index
# in memory, where the browser has no shared memory to map.
step sqlite3
sq=$(srcdir sqlite3)
if ! { mkdir -p "$work/build-sqlite3" && cd "$work/build-sqlite3" &&
       "$sq/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c &&
       emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
           -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 &&
       emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
       cp sqlite3.h sqlite3ext.h "$prefix/include/"; } >"$work/sqlite3.log" 2>&1; then
    tail -30 "$work/sqlite3.log" >&2
    echo "web-deps: sqlite3 did not build; see $work/sqlite3.log" >&2
    exit 1
fi
cd "$work"
v=$(cat "$sq/VERSION")
mkdir -p "$prefix/lib/pkgconfig"
cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
Name: SQLite
Description: SQL database engine (amalgamation from Debian's source)
Version: $v
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
EOF

# RE2's generated tables: Perl's character groups, and the Unicode ones from unicode-data (the
# Debian patch points the generator at that package's files).
step re2
re2=$(srcdir re2)
if ! { cd "$re2" && perl re2/make_perl_groups.pl >re2/perl_groups.cc &&
       python3 re2/make_unicode_casefold.py >re2/unicode_casefold.cc &&
       python3 re2/make_unicode_groups.py >re2/unicode_groups.cc; } >"$work/re2-gen.log" 2>&1; then
    tail -30 "$work/re2-gen.log" >&2
    echo "web-deps: RE2's tables could not be generated; see $work/re2-gen.log" >&2
    exit 1
fi
cd "$work"
cmake_build re2 "$re2" -DRE2_BUILD_TESTING=OFF

step nlohmann-json
cmake_build nlohmann-json "$(srcdir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON

# The SDL libraries' and RE2's CMake builds write no pkg-config file for the browser; the game
# finds them through pkg-config as on the desktop.
pc() {
    cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
Name: $1
Description: $1 built for the browser from Debian's source
Version: $2
Requires: $3
Libs: -L\${prefix}/lib $4
Cflags: -I\${prefix}/include -I\${prefix}/include/SDL2
EOF
}
ver() { basename "$(srcdir "$1")" | sed -e "s/^$1-//" -e 's/+dfsg.*//'; }
pc SDL2_ttf "$(ver libsdl2-ttf)" "sdl2 freetype2" -lSDL2_ttf
pc SDL2_mixer "$(ver libsdl2-mixer)" sdl2 -lSDL2_mixer
pc SDL2_image "$(ver libsdl2-image)" sdl2 -lSDL2_image
pc re2 "$(ver re2)" "" -lre2

step done
echo "$versions" >"$prefix/.versions"
touch "$prefix/.complete"
rm -rf "$work"
echo "web-deps: built into $prefix" >&2
echo "$prefix"
