#!/bin/sh
# Wall time of the real executable playing itself for 240 simulated seconds, headless:
#   bricks --headless --scene 3_Play --autoplay --seed N --script <{"wait": 240}>
# timed with hyperfine when it is installed (apt-get install -y hyperfine), else with time(1).
# Each run gets a fresh data folder, so no run sees what an earlier one stored.
#
# usage: bench/autoplay_wall.sh [BUILD_DIR] [SEED...]    (defaults: build-bench, seed 1)
set -eu

build=${1:-build-bench}
[ $# -gt 0 ] && shift
seeds=${*:-1}
bricks="$build/bricks"
if [ ! -x "$bricks" ]; then
    echo "autoplay_wall: no executable $bricks (build it first)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '{"wait": 240}\n' > "$work/wait240.jsonl"

for seed in $seeds; do
    data="$work/data-$seed"
    cmd="$bricks --headless --scene 3_Play --autoplay --seed $seed --script $work/wait240.jsonl --data-dir $data --dump $work/dump-$seed.json"
    echo "== seed $seed: $cmd"
    if command -v hyperfine > /dev/null 2>&1; then
        hyperfine --warmup 1 --runs 5 --prepare "rm -rf $data" "$cmd"
    else
        rm -rf "$data"
        /usr/bin/time -p $cmd 2> "$work/time-$seed.txt" || { cat "$work/time-$seed.txt" >&2; exit 1; }
        grep -E '^(real|user|sys)' "$work/time-$seed.txt"
    fi
    # What the last run reached, from its dump.
    python3 - "$work/dump-$seed.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
over = [e for e in d.get("log", []) if e.get("text") == "GameOver"]
print(f"   ended in {d.get('scene')} at frame {d.get('frame')} ({d.get('time'):.1f} s simulated); "
      f"game over: {'yes' if over else 'no'}; sounds played: {len(d.get('sounds', []))}")
PY
done
