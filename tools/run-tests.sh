#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test twice: once in a
# normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer. The tests that
# store secrets reach a real Secret Service on a private session bus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/packages.sh
jobs=$(nproc)

# CTest on a private session bus with an unlocked keyring, beside a throwaway PostgreSQL cluster
# for the account server's tests. Both must be there: with BRICKS_REQUIRE_SERVICES=1 a test that
# would skip for want of PostgreSQL or the Secret Service fails, and a keyring or a cluster that
# cannot be started here fails the run (with-keyring.sh and with-postgres.sh say why).
export BRICKS_REQUIRE_SERVICES=1
run_ctest() {
    "$@" tools/with-postgres.sh tools/with-keyring.sh ctest --test-dir "$build" --output-on-failure \
        -j "$jobs"
}

# A second run on the same machine compiles from ccache, wherever the clone sits.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKS_WERROR=ON "${launcher[@]}" \
    >/dev/null
cmake --build build -j "$jobs"
build=build run_ctest env

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRICKS_WERROR=ON -DBRICKS_SANITIZE=ON \
    -DBRICKS_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan -j "$jobs"
build=build-asan run_ctest env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The browser build on an emulated phone in Debian's Chromium, served by the account server above.
bash tools/build-web.sh --test
tests/browser/run.sh

# Every reader of outside input under libFuzzer, 30 s a target (see tools/run-fuzz.sh).
bash tools/run-fuzz.sh
