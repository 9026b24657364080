#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz/<name>_fuzz.cpp) in build-fuzz/ with clang, ASan and UBSan,
# and runs each for SECONDS (default 30) on a working copy of its seed corpus, so the committed
# seeds in fuzz/corpus/<name>/ never change. Fails when any target crashes, leaks, trips UBSan or
# hangs; the input that did it is kept in build-fuzz/crashes/<name>/.
#   bash tools/run-fuzz.sh            # 30 s a target, as CI runs it
#   bash tools/run-fuzz.sh 600        # a long run: ten minutes a target
# FUZZ_PARALLEL targets run at once (default: half the cores, at most 4).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
case "$seconds" in '' | *[!0-9]*) echo "run-fuzz: SECONDS must be a whole number" >&2; exit 2 ;; esac
cores=$(nproc)
parallel=${FUZZ_PARALLEL:-$(( cores / 2 > 4 ? 4 : (cores / 2 < 1 ? 1 : cores / 2) ))}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRICKS_FUZZ=ON -DBRICKS_BENCH=OFF "${launcher[@]}" >/dev/null
# Only what the targets link is built: no tests, tools or the game's executable.
cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-$cores}" --target fuzzers

names=()
for src in fuzz/*_fuzz.cpp; do names+=("$(basename "$src" _fuzz.cpp)"); done
[ ${#names[@]} -eq 0 ] && { echo "run-fuzz: no targets in fuzz/" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/bricks-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT

# One target: a fresh working corpus seeded from the committed one, its log in $work/<name>.log.
fuzz_one() {
    local name=$1 corpus="$work/$name.corpus" crashes="build-fuzz/crashes/$name"
    mkdir -p "$corpus" "$crashes"
    [ -d "fuzz/corpus/$name" ] && cp -R "fuzz/corpus/$name/." "$corpus/"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    TMPDIR="$work" \
        "build-fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" >"$work/$name.log" 2>&1
}

declare -A pid_of
status=0
report() {
    local name=$1 result=$2 runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$' || true)
    if [ "$result" -eq 0 ]; then
        printf 'run-fuzz: %-16s ok, %s runs in %s s\n' "$name" "${runs:-?}" "$seconds"
    else
        printf 'run-fuzz: %-16s FAILED (status %s); the input is in build-fuzz/crashes/%s/\n' \
            "$name" "$result" "$name" >&2
        tail -n 60 "$work/$name.log" >&2
        status=1
    fi
}
running=()
for name in "${names[@]}"; do
    fuzz_one "$name" &
    pid_of[$name]=$!
    running+=("$name")
    if [ ${#running[@]} -ge "$parallel" ]; then
        first=${running[0]}
        result=0
        wait "${pid_of[$first]}" || result=$?
        report "$first" "$result"
        running=("${running[@]:1}")
    fi
done
for name in "${running[@]}"; do
    result=0
    wait "${pid_of[$name]}" || result=$?
    report "$name" "$result"
done
exit "$status"
