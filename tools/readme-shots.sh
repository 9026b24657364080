#!/usr/bin/env bash
# Draws the README's screenshots of the home and result screens with the headless driver, from a
# made-up player record. Run it after `cmake --build build`.
#   tools/readme-shots.sh [OUT_DIR]     (docs/ unless named, e.g. a temp folder to compare with:
#   tools/readme-shots.sh /tmp/shots && tools/compare-png.py docs /tmp/shots)
set -euo pipefail
docs=$(realpath -m "${1:-$(dirname "$0")/../docs}")
cd "$(dirname "$0")/.."
mkdir -p "$docs"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

cat > "$data/home.jsonl" <<JSON
{"pref": {"Coin": 12345, "Gem": 87, "BestScore": 48210, "PlayerLevel": 3, "PlayerExp": 9000.0, "NickName": "mira", "Watch": 1900}}
{"wait": 1.0}
{"click": "exit"}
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
# The skins, the shop as a free gem reward flies into the wallet, and the profile page in both
# modes, for a player some games in.
cat > "$data/panels.jsonl" <<JSON
{"pref": {"Coin": 2450, "Gem": 36, "NickName": "mira", "BestScore": 48210, "BestTurn": 88, "PlayerLevel": 3, "PlayerExp": 9000.0, "CountPlay": 64, "CountBreakBricks": 5230, "CountAllClear": 12, "CountLuckyBonus": 41, "CountHighestCombo": 188, "Watch": 27}}
{"pref": {"ball 5": 1, "ball 14": 1, "ball 20": 1, "ball ads 7": 2, "ball ads 12": 1, "SelectBallNum": 20, "Icon_Unlock1": 1, "Icon_Unlock8": 1, "Select_Icon": 8}}
{"wait": 1.0}
{"click": "exit"}
{"wait": 1.0}
{"click": "btnBall"}
{"wait": 1.0}
{"screenshot": "$docs/skins.png"}
{"click": "btnBack"}
{"wait": 1.0}
{"click": "btnShop"}
{"wait": 1.0}
{"click": "btnFree"}
{"wait": 5.45}
{"screenshot": "$docs/shop.png"}
{"wait": 2.0}
{"click": "btnBack"}
{"wait": 1.0}
{"click": "btnMyPage"}
{"wait": 1.0}
{"screenshot": "$docs/profile.png"}
{"click": "btnChange"}
{"wait": 0.5}
{"drag": [700, 560]}
{"press": [700, 560]}
{"drag": [560, 560]}
{"release": [560, 560]}
{"wait": 0.6}
{"screenshot": "$docs/profile-icons.png"}
JSON
./build/bricks --headless --seed 1 --data-dir "$data/panels" --scene 2_Home --script "$data/panels.jsonl"
echo "wrote home.png, result.png, skins.png, shop.png, profile.png and profile-icons.png in $docs"
