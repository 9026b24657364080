#!/usr/bin/env bash
# Launch to the first frame a window presents, in milliseconds of wall time and of the process's
# CPU, with the art cache off, cold (emptied before each start) and warm (filled by the start
# before). A preloaded probe stops the game at its first present, so each start measures exec,
# loading, the scene's build and one frame. Runs on $DISPLAY, or on a private Xvfb when none is set.
#   bench/first-frame.sh [BUILD_DIR] [RUNS] [--scene NAME ...]
# The window draws in software (SDL's software renderer, no framebuffer acceleration), the path
# a machine without a GPU takes; RENDER=gpu keeps SDL's own choice.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
shift $(($# > 2 ? 2 : $#))
work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/probe.c" <<'C'
#include <stdio.h>
#include <time.h>
#include <unistd.h>
static void FirstFrame(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    fprintf(stderr, "FIRST_FRAME %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    _exit(0);
}
void SDL_RenderPresent(void* renderer) { (void)renderer; FirstFrame(); }
int SDL_UpdateWindowSurface(void* window) { (void)window; FirstFrame(); return 0; }
C
cc -shared -fPIC -O2 -o "$work/probe.so" "$work/probe.c"

if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 90 120); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
    Xvfb ":$n" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
fi
if [ "${RENDER:-software}" = software ]; then
    export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fi

python3 - "$build/bricks" "$runs" "$work" "$@" <<'PY'
import os, resource, shutil, statistics, subprocess, sys, time
exe, runs, work, flags = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
cache = os.path.join(work, "cache")

def start(mode):
    env = dict(os.environ, LD_PRELOAD=os.path.join(work, "probe.so"), XDG_CACHE_HOME=cache)
    if mode == "off":
        env["XDG_CACHE_HOME"] = "relative"  # not absolute: no cache folder
        env.pop("HOME", None)
    if mode == "cold":
        shutil.rmtree(cache, ignore_errors=True)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.monotonic_ns()
    p = subprocess.run([exe, "--data-dir", os.path.join(work, "data")] + flags, env=env,
                       capture_output=True, text=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    line = [l for l in p.stderr.splitlines() if l.startswith("FIRST_FRAME")]
    if not line:
        sys.exit("first-frame: the game presented no frame:\n" + p.stderr[-2000:])
    cpu = (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000
    return (int(line[0].split()[1]) - t0) / 1e6, cpu

start("warm")  # fills the cache and the page cache
results = {m: [] for m in ("off", "cold", "warm")}
for _ in range(runs):  # interleaved, so that a busy moment of the machine hits every mode alike
    for m in results:
        results[m].append(start(m))
print("launch to first frame%s, %d starts each (median / min):" % (
    " (" + " ".join(flags) + ")" if flags else "", runs))
for m, r in results.items():
    wall, cpu = [w for w, _ in r], [c for _, c in r]
    print("  art cache %-4s  wall %6.1f / %6.1f ms   cpu %6.1f / %6.1f ms" % (
        m, statistics.median(wall), min(wall), statistics.median(cpu), min(cpu)))
PY
