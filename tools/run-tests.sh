#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test twice: once in a
# normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer. The tests that
# store secrets reach a real Secret Service on a private session bus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/packages.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKS_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
tools/with-keyring.sh ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRICKS_WERROR=ON -DBRICKS_SANITIZE=ON \
    -DBRICKS_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    tools/with-keyring.sh ctest --test-dir build-asan --output-on-failure -j "$jobs"
