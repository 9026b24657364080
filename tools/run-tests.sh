#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test twice: once in a
# normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer. The tests that
# store secrets reach a real Secret Service on a private session bus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/packages.sh
jobs=$(nproc)

# CTest on a private session bus with an unlocked keyring, beside a throwaway PostgreSQL cluster
# for the account server's tests. Where no keyring can be started here (status 125), the tests
# still run and those that need the Secret Service say they are skipped.
run_ctest() {
    local status=0
    "$@" tools/with-postgres.sh tools/with-keyring.sh ctest --test-dir "$build" --output-on-failure \
        -j "$jobs" || status=$?
    if [ "$status" -eq 125 ]; then
        echo "run-tests: no keyring could be started; the Secret Service tests will skip" >&2
        status=0
        "$@" tools/with-postgres.sh ctest --test-dir "$build" --output-on-failure -j "$jobs" ||
            status=$?
    fi
    return "$status"
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKS_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
build=build run_ctest env

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRICKS_WERROR=ON -DBRICKS_SANITIZE=ON \
    -DBRICKS_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
build=build-asan run_ctest env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The browser build on an emulated phone in Debian's Chromium, served by the account server above.
bash tools/build-web.sh --test
tests/browser/run.sh

# Every reader of outside input under libFuzzer, 30 s a target (see tools/run-fuzz.sh).
bash tools/run-fuzz.sh
