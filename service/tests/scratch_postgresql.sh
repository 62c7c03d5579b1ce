#!/usr/bin/env bash
# A throw-away PostgreSQL 15 server in a directory of its own, on a free loopback port, for the
# tests and benchmarks:
#   scratch_postgresql.sh start DIR    creates the cluster on first use, starts it, prints its URL
#   scratch_postgresql.sh stop DIR     fast shutdown; the files stay for another start
#   scratch_postgresql.sh remove DIR   stops it and deletes DIR
# Started by root, the server runs as the unprivileged user "nobody". Without durability (no
# fsync) unless WEXLY_SCRATCH_DURABLE=1, which keeps fsync and only makes commits asynchronous,
# as SQLite's WAL with synchronous=NORMAL is.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../bench/support/free_port.sh"
BIN=${WEXLY_POSTGRESQL_BIN:-/usr/lib/postgresql/15/bin}
ACTION=${1:-}
DIR=${2:-}
[ -n "$ACTION" ] && [ -n "$DIR" ] || { echo "usage: $0 start|stop|remove DIR" >&2; exit 2; }
DIR=$(realpath -m "$DIR")
cd /  # the server's user may not enter the caller's directory

as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi; }

start() {
  mkdir -p "$DIR"
  if [ ! -d "$DIR/data" ]; then
    if [ "$(id -u)" -eq 0 ]; then
      chown nobody "$DIR"
      chmod a+x "$(dirname "$DIR")"  # passage to DIR (a private temporary folder, usually), not a listing
    fi
    as_owner "$BIN/initdb" -D "$DIR/data" -U wexly --auth=trust -E UTF8 --locale=C.UTF-8 -N >"$DIR/initdb.log" 2>&1 ||
      { cat "$DIR/initdb.log" >&2; exit 1; }
    free_port >"$DIR/port"
  fi
  local port settings
  port=$(cat "$DIR/port")
  settings="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  [ "${WEXLY_SCRATCH_DURABLE:-0}" = 1 ] && settings="-c synchronous_commit=off"
  as_owner "$BIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 60 \
    -o "-p $port -k $DIR -c listen_addresses=127.0.0.1 -c max_connections=300 $settings" start >/dev/null ||
    { tail -20 "$DIR/server.log" >&2; exit 1; }
  echo "postgresql://wexly@127.0.0.1:$port/postgres"
}

stop() {
  [ -f "$DIR/data/postmaster.pid" ] || return 0
  as_owner "$BIN/pg_ctl" -D "$DIR/data" -m fast -w -t 60 stop >/dev/null
}

case "$ACTION" in
  start) start ;;
  stop) stop ;;
  remove) stop || true; rm -rf "$DIR" ;;
  *) echo "usage: $0 start|stop|remove DIR" >&2; exit 2 ;;
esac
