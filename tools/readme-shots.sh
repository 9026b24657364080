#!/usr/bin/env bash
# Draws the README's screenshots of the home and result screens with the headless driver, from a
# made-up player record. Run it after `cmake --build build`.
set -euo pipefail
cd "$(dirname "$0")/.."
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
docs=$PWD/docs

cat > "$data/home.jsonl" <<JSON
{"pref": {"Coin": 12345, "Gem": 87, "BestScore": 48210, "PlayerLevel": 3, "PlayerExp": 9000.0, "NickName": "mira", "Watch": 1900}}
{"wait": 1.0}
{"screenshot": "$docs/home.png"}
JSON
./build/bricks --headless --seed 1 --data-dir "$data/home" --scene 2_Home --script "$data/home.jsonl"

# A game of 30 turns and 5,000 points over a best of 4,200: the ribbon, a level-up and 55 coins.
cat > "$data/result.jsonl" <<JSON
{"pref": {"Coin": 1200, "BestScore": 4200, "PlayerLevel": 2, "PlayerExp": 4800.0}}
{"set": {"PlayManager.score": 5000, "PlayManager.turn": 30, "PlayManager.countBreakeBrick": 40, "PlayManager.countLuckyBonus": 2, "PlayManager.countAllClear": 1}}
{"wait": 4.0}
{"screenshot": "$docs/result.png"}
JSON
./build/bricks --headless --seed 1 --data-dir "$data/result" --scene 4_Result --script "$data/result.jsonl"
echo "wrote docs/home.png and docs/result.png"
