#!/bin/sh
# Runs a command with a throwaway PostgreSQL cluster on a Unix socket in a temporary folder, and
# removes the cluster afterwards. The command finds it through BRICKS_TEST_POSTGRES, a libpq
# address. The tests run with fsync off (BRICKS_PG_FSYNC=on for a benchmark). Exits with the
# command's own status; a cluster that cannot start fails the run.
#   tools/with-postgres.sh ctest --test-dir build
if [ "$#" -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "with-postgres: PostgreSQL is not installed (tools/packages.sh installs it)" >&2
    exit 127
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/bricks-pg.XXXXXX") || exit 1
chmod 755 "$root"
# PostgreSQL refuses to run as root: as root the cluster belongs to the postgres user.
as_owner() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$root"
    as_owner() { runuser -u postgres -- "$@"; }
fi

stop() {
    as_owner "$bin/pg_ctl" -D "$root/data" -m fast -w stop >/dev/null 2>&1
    rm -rf "$root"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if ! as_owner "$bin/initdb" -D "$root/data" -A trust -U bricks >"$root/initdb.log" 2>&1; then
    echo "with-postgres: initdb failed:" >&2
    cat "$root/initdb.log" >&2
    exit 1
fi
# No TCP port at all: the socket in the temporary folder cannot clash with anyone else's cluster.
if ! as_owner "$bin/pg_ctl" -D "$root/data" -l "$root/log" -w \
        -o "-k $root -c listen_addresses='' -c fsync=${BRICKS_PG_FSYNC:-off} -c max_connections=200" start >/dev/null; then
    echo "with-postgres: the cluster did not start:" >&2
    cat "$root/log" >&2
    exit 1
fi

export BRICKS_TEST_POSTGRES="postgresql://bricks@/postgres?host=$root"
status=0
"$@" || status=$?
exit "$status"
