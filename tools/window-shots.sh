#!/usr/bin/env bash
# Screenshots of the home screen, the field mid-volley and the pause popup at four window shapes,
# drawn by the headless driver, and the contact sheets of them in docs/.
#   tools/window-shots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
bricks="$build/bricks"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shapes=(1080x1920 1200x700 270x960 2048x1536)
for s in "${shapes[@]}"; do
    rm -rf "$data"/*
    # A new player meets the login popup first; the picture is of the home screen behind it.
    printf '{"wait": 1.0}\n{"click": "exit"}\n{"wait": 1.0}\n{"screenshot": "%s/home-%s.png"}\n' \
        "$out" "$s" >"$data/home.jsonl"
    "$bricks" --headless --data-dir "$data/d" --scene 2_Home --screen "$s" --script "$data/home.jsonl"
    rm -rf "$data/d"
    {
        echo '{"pref": {"BestScore": 4120}}'
        echo '{"wait": 1.5}'
        # Eight turns aimed about the field, then a long volley caught in flight.
        for a in "-2,3" "2.5,3" "-1,4" "1.5,2" "-3,2" "0.5,4" "-2.5,1.5" "3,2.5"; do
            echo "{\"press_world\": [$a]}"
            echo '{"frames": 2}'
            echo "{\"release_world\": [$a]}"
            echo '{"wait": 9}'
        done
        echo '{"set": {"Player.ballMaxCount": 36, "Player.ballCount": 36}}'
        echo '{"press_world": [-1.6, 1.0]}'
        echo '{"frames": 2}'
        echo '{"release_world": [-1.6, 1.0]}'
        echo '{"wait": 1.1}'
        echo "{\"screenshot\": \"$out/play-$s.png\"}"
        echo '{"click": "btnPause"}'
        echo '{"wait": 0.4}'
        echo "{\"screenshot\": \"$out/pause-$s.png\"}"
    } >"$data/play.jsonl"
    "$bricks" --headless --data-dir "$data/d" --scene 3_Play --seed 11 --screen "$s" \
        --script "$data/play.jsonl"
done
sheet() { python3 tools/contact-sheet.py "$@"; }
for shot in home play pause; do
    sheet "docs/shapes-$shot.png" 360 "$out/$shot-1080x1920.png" "$out/$shot-1200x700.png" \
        "$out/$shot-270x960.png" "$out/$shot-2048x1536.png"
done
sheet docs/field.png 800 "$out/play-1080x1920.png"
sheet docs/wide-and-narrow.png 400 "$out/pause-1200x700.png" "$out/play-270x960.png"
echo "screenshots in $out, contact sheets in docs/"
