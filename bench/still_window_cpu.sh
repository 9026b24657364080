#!/usr/bin/env bash
# The window's CPU on a still screen: `bricks` opened on the home screen under Xvfb, left alone,
# and its processor time (user and system, every thread) read from /proc over a stretch after it
# has settled, as a share of one core.
#   bench/still_window_cpu.sh BUILD_DIR [SECONDS] [RENDERER] [SCREEN] [STILL]
# RENDERER is the --renderer flag (auto, gpu, software; default auto), SCREEN the window size
# (default 540x960), STILL the screen left alone: home (the default) or pause, a first game
# paused with the back key (sent through the X test extension). Needs xvfb-run, and python3 with
# libXtst for pause.
set -euo pipefail
build=${1:?usage: still_window_cpu.sh BUILD_DIR [SECONDS] [RENDERER] [SCREEN]}
seconds=${2:-10}
renderer=${3:-auto}
screen=${4:-540x960}
still=${5:-home}
case $still in
home) scene=2_Home ;;
pause) scene=3_Play ;;
*) echo "STILL is home or pause, not $still"; exit 2 ;;
esac
bricks=$(realpath "$build/bricks")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/home/data"
export SDL_AUDIODRIVER=dummy vblank_mode=0
flags=(--data-dir "$work/data" --scene "$scene" --screen "$screen")
# Older builds know no --renderer: pass it only when asked for something else.
[[ $renderer != auto ]] && flags+=(--renderer "$renderer")
# The back key, pressed and let go on the display the game runs on.
cat >"$work/back.py" <<'PY'
import ctypes, sys, time
x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")
key = x11.XKeysymToKeycode(display, x11.XStringToKeysym(b"Escape"))
for down in (1, 0):
    xtst.XTestFakeKeyEvent(display, key, down, 0)
    x11.XFlush(display)
    time.sleep(0.1)
PY
# The game and, for the pause, the key after the first game has set up; $DISPLAY is xvfb-run's.
cat >"$work/run.sh" <<'SH'
"$@" &
game=$!
if [[ $STILL == pause ]]; then
    sleep 2.5
    python3 "$WORK/back.py" || echo "the back key could not be sent"
fi
wait $game
SH
STILL=$still WORK=$work xvfb-run -a -s "-screen 0 2200x2200x24" bash "$work/run.sh" "$bricks" "${flags[@]}" >"$work/log" 2>&1 &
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
sleep 3.5  # the splash, the scene load, the first frames and the pause popup's fade
t0=$(ticks)
s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
s1=$(date +%s.%N)
kill "$pid" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
hz=$(getconf CLK_TCK)
awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" -v r="$renderer" -v sc="$screen" \
    -v st="$still" 'BEGIN { printf "still %s screen, %s, renderer %s: %.1f%% of a core over %.1f s\n", st, sc, r, 100 * (b - a) / hz / (e - s), e - s }'
