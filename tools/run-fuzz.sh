#!/usr/bin/env bash
# Builds every libFuzzer target in build-fuzz/ (clang, ASan and UBSan) and runs each for the given
# number of seconds (default 30) from its seed corpus, failing on the first crash.
#   tools/run-fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRICKS_FUZZ=ON -DBRICKS_BENCH=OFF >/dev/null
targets=$(for f in fuzz/*_fuzz.cpp; do basename "$f" .cpp; done)
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$(nproc)" --target $targets
for target in $targets; do
    name=${target%_fuzz}
    work=$(mktemp -d "${TMPDIR:-/tmp}/bricks-fuzz-$name.XXXXXX")
    echo "run-fuzz: $name for ${seconds}s"
    status=0
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=16384 \
        -artifact_prefix="$work/" "$work" "fuzz/corpus/$name" >"$work/log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$work/log" >&2
        echo "run-fuzz: $name failed; the input is in $work" >&2
        exit 1
    fi
    tail -n 1 "$work/log"
    rm -rf "$work"
done
