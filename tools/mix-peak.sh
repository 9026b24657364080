#!/usr/bin/env bash
# Measures the peak of what the speakers get: the game plays itself for SECONDS (default 60) in
# a window under Xvfb at the default volumes, SDL's disk audio driver writes the mixed output to
# a file, and the peak and the number of full-scale samples in it are printed.
#   bash tools/mix-peak.sh [SECONDS] [BRICKS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
exe=${2:-./build/bricks}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
HOME=$tmp XDG_RUNTIME_DIR=$tmp SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$tmp/mix.raw \
    SDL_FRAMEBUFFER_ACCELERATION=0 timeout -s INT "$seconds" \
    xvfb-run -a "$exe" --autoplay --seed 3 --data-dir "$tmp/data" >/dev/null 2>&1 || true
python3 - "$tmp/mix.raw" <<'PY'
import array, math, sys
data = open(sys.argv[1], 'rb').read()
s = array.array('h')
s.frombytes(data[: len(data) // 2 * 2])  # 16-bit stereo at 44.1 kHz, as the mixer opens it
peak = max((abs(x) for x in s), default=0)
full = sum(1 for x in s if x >= 32767 or x <= -32768)
db = 20 * math.log10(max(peak, 1) / 32768)
print(f"{len(s) / 2 / 44100:.1f} s mixed: peak {peak} ({db:.2f} dBFS), {full} samples at full scale")
PY
