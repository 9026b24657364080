#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to the
# game (for example --autoplay).
#
# With no server address set (no --server-url and no BRICKS_SERVER_URL), a local account server
# runs beside the game for its whole run: on the loopback, with its SQLite file and a
# self-signed certificate in the game's data folder, so accounts and the leaderboard work out of
# the box. It stops when the game exits.
#
# --web [--host ADDR] [--port N]: builds the browser version instead (tools/build-web.sh), serves
# it from the account server over TLS and prints the address to open. By default it listens on
# the loopback; --host 0.0.0.0 lets a phone on the same network reach it (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
    shift
    host=127.0.0.1
    port=8443
    while [ $# -gt 0 ]; do
        case "$1" in
            --host) host=$2; shift 2 ;;
            --port) port=$2; shift 2 ;;
            *) echo "run-game: --web takes --host ADDR and --port N, not $1" >&2; exit 2 ;;
        esac
    done
    bash tools/build-web.sh
    cmake --build build --target bricks-account-server >/dev/null
    dir="${XDG_DATA_HOME:-$HOME/.local/share}/bricks/web-server"
    mkdir -p "$dir"
    [ -f "$dir/cert/cert.pem" ] || ./build/server/bricks-account-server --make-cert "$dir/cert" >/dev/null
    shown=$host
    [ "$host" = 0.0.0.0 ] && shown=$(hostname -I 2>/dev/null | awk '{print $1}')
    echo "run-game: open https://${shown:-127.0.0.1}:$port/ (certificate: $dir/cert/cert.pem)" >&2
    exec ./build/server/bricks-account-server --cert "$dir/cert/cert.pem" --key "$dir/cert/key.pem" \
        --db "$dir/accounts.db" --host "$host" --port "$port" --web build-web/site
fi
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
game=
# However the script ends (the game quit, Ctrl-C, the terminal closing, a kill), the game and
# then the server stop with it: a game left running would talk to a server that is gone.
stop_all() {
    if [ -n "$game" ]; then
        kill "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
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
# In the background so that a signal to this script is handled at once rather than after the
# game ends; `wait` returns the game's own status.
./build/bricks --server-url "https://127.0.0.1:$port" --ca-file "$dir/cert/cert.pem" "$@" &
game=$!
status=0
wait "$game" || status=$?
game=
exit "$status"
