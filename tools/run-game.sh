#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to the
# game (for example --autoplay).
#
# With no server address set (no --server-url and no BRICKS_SERVER_URL), a local account server
# runs beside the game for its whole run: on the loopback, with its SQLite file and a
# self-signed certificate in the game's data folder, so accounts and the leaderboard work out of
# the box. It stops when the game exits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target bricks bricks-account-server

server_set=${BRICKS_SERVER_URL:+yes}
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/bricks"
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[$i]}" in
        --server-url) server_set=yes ;;
        --data-dir) [ $((i + 1)) -lt ${#args[@]} ] && data_dir=${args[$((i + 1))]} ;;
    esac
done
if [ -n "$server_set" ]; then
    exec ./build/bricks "$@"
fi

dir="$data_dir/account-server"
mkdir -p "$dir"
./build/server/bricks-account-server --make-cert "$dir/cert" >/dev/null
rm -f "$dir/port"
./build/server/bricks-account-server --cert "$dir/cert/cert.pem" --key "$dir/cert/key.pem" \
    --db "$dir/accounts.db" --host 127.0.0.1 --port 0 --port-file "$dir/port" \
    2>>"$dir/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [ -s "$dir/port" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$dir/port" ]; then
    echo "run-game: the local account server did not start; see $dir/server.log" >&2
    exit 1
fi
port=$(cat "$dir/port")
echo "run-game: local account server on https://127.0.0.1:$port (log: $dir/server.log)" >&2
status=0
./build/bricks --server-url "https://127.0.0.1:$port" --ca-file "$dir/cert/cert.pem" "$@" ||
    status=$?
exit "$status"
