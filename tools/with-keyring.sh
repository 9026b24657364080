#!/bin/sh
# Runs a command on a private session bus with an unlocked keyring, so that tests reach a real
# Secret Service without touching the user's own keyring. HOME and the XDG folders point into a
# throwaway folder that is removed afterwards. Exits with the command's own status.
#   tools/with-keyring.sh ctest --test-dir build
if [ "$#" -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi
for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-keyring: $tool is not installed" >&2
        exit 127
    fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/bricks-keyring.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"

export HOME="$root/home"
export XDG_DATA_HOME="$root/data"
export XDG_CONFIG_HOME="$root/config"
export XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
export BRICKS_KEYRING_LOG="$root/keyring.log"
# An outer session must not leak in: the keyring daemon would register there instead.
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL

# The daemon reads the keyring password on standard input and creates the login keyring with it.
# It does not reliably quit when the bus goes away, so it is stopped by hand, and the folder is
# removed only after it has finished writing its keyring file.
status=0
dbus-run-session -- sh -c '
    if ! printf %s pw | gnome-keyring-daemon --unlock --components=secrets \
            >/dev/null 2>"$BRICKS_KEYRING_LOG"; then
        echo "with-keyring: gnome-keyring-daemon did not start:" >&2
        cat "$BRICKS_KEYRING_LOG" >&2
        exit 125
    fi
    # The daemon detaches before it has taken its name on the bus: wait for the name, or a
    # first request would have the bus start a second, unmanaged daemon.
    daemon=
    tries=0
    while [ -z "$daemon" ] && [ "$tries" -lt 200 ]; do
        daemon=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
            string:org.freedesktop.secrets 2>/dev/null | awk "{ print \$NF }")
        [ -n "$daemon" ] || sleep 0.05
        tries=$((tries + 1))
    done
    if [ -z "$daemon" ]; then
        echo "with-keyring: no Secret Service on the bus after starting the keyring" >&2
        cat "$BRICKS_KEYRING_LOG" >&2
        exit 125
    fi
    unset BRICKS_KEYRING_LOG

    status=0
    "$@" || status=$?

    kill "$daemon" 2>/dev/null
    tries=0
    while [ "$tries" -lt 200 ]; do
        state=$(cut -d " " -f 3 "/proc/$daemon/stat" 2>/dev/null)
        if [ -z "$state" ] || [ "$state" = Z ]; then break; fi
        sleep 0.05
        tries=$((tries + 1))
    done
    exit "$status"
' with-keyring "$@" || status=$?
exit "$status"
