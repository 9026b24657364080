#!/usr/bin/env bash
# The window's CPU on a still screen: `bricks` opened on the home screen under Xvfb, left alone,
# and its processor time (user and system, every thread) read from /proc over a stretch after it
# has settled, as a share of one core.
#   bench/still_window_cpu.sh BUILD_DIR [SECONDS] [RENDERER] [SCREEN]
# RENDERER is the --renderer flag (auto, gpu, software; default auto), SCREEN the window size
# (default 540x960). Needs xvfb-run.
set -euo pipefail
build=${1:?usage: still_window_cpu.sh BUILD_DIR [SECONDS] [RENDERER] [SCREEN]}
seconds=${2:-10}
renderer=${3:-auto}
screen=${4:-540x960}
bricks=$(realpath "$build/bricks")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/home/data"
export SDL_AUDIODRIVER=dummy vblank_mode=0
flags=(--data-dir "$work/data" --scene 2_Home --screen "$screen")
# Older builds know no --renderer: pass it only when asked for something else.
[[ $renderer != auto ]] && flags+=(--renderer "$renderer")
xvfb-run -a -s "-screen 0 2200x2200x24" "$bricks" "${flags[@]}" >"$work/log" 2>&1 &
runner=$!
pid=""
for _ in $(seq 100); do
    pid=$(pgrep -P "$(pgrep -P $runner | head -1)" -x bricks 2>/dev/null || pgrep -n -x bricks -P $runner || true)
    [[ -z $pid ]] && pid=$(pgrep -n -f "^$bricks" || true)
    [[ -n $pid ]] && break
    sleep 0.1
done
[[ -z $pid ]] && { echo "bricks did not start"; cat "$work/log"; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep 3  # the splash, the scene load and the first frames
t0=$(ticks)
s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
s1=$(date +%s.%N)
kill "$pid" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
hz=$(getconf CLK_TCK)
awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" -v r="$renderer" -v sc="$screen" \
    'BEGIN { printf "still home screen, %s, renderer %s: %.1f%% of a core over %.1f s\n", sc, r, 100 * (b - a) / hz / (e - s), e - s }'
