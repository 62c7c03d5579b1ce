#!/usr/bin/env bash
# The stores side by side: the 1,000-task listing and task creation at 16 keep-alive connections
# against SQLite, PostgreSQL behind one instance, and PostgreSQL behind two instances (the
# connections split between them, their rates added). PostgreSQL is a throw-away local server
# with fsync on and asynchronous commits, as durable as SQLite's WAL with synchronous=NORMAL.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SERVICE_BIN=${WEXLY_SERVICE_BIN:-$ROOT/build/bin/wexly-service}
DURATION=${BENCH_DURATION:-5}
WORKERS=${BENCH_WORKERS:-32}
CONNECTIONS=16

[ -x "$SERVICE_BIN" ] || { echo "bench: $SERVICE_BIN is missing; build first" >&2; exit 1; }
command -v wrk >/dev/null || { echo "bench: wrk is not installed" >&2; exit 1; }

DEFER_SERVICE=1
. "$ROOT/bench/support/service_env.sh"

# Requests per second of wrk on each base URL at once, the connections split between them, and
# the answers that were not 2xx.
rate() { # path script base...
  local path=$1 script=$2 i=0 outputs=()
  shift 2
  local each=$((CONNECTIONS / $#))
  for base in "$@"; do
    local args=(-t2 -c"$each" -d"${DURATION}s" --timeout 10s -H "X-API-Key: $API_KEY" -H "Authorization: Bearer $TOKEN")
    [ -n "$script" ] && args+=(-s "$script")
    COLUMN_ID=$COLUMN wrk "${args[@]}" "$base$path" >"$WORK/wrk-$i.txt" &
    outputs+=("$WORK/wrk-$i.txt")
    i=$((i + 1))
  done
  wait
  cat "${outputs[@]}" | awk '/Requests\/sec/ {rps += $2} /Non-2xx/ {bad += $NF}
    END {printf "%10.1f req/s  non-2xx %d\n", rps, bad}'
}

measure() { # label, then the database member and how many instances
  local label=$1 database=$2 instances=$3 bases=() port
  for _ in $(seq 1 "$instances"); do
    port=$(free_port)
    start_instance "$port" "$database"
    bases+=("http://127.0.0.1:$port")
  done
  BASE=${bases[0]}
  TOKEN=""
  TOKEN=$(api POST /api/auth/register '{"email":"bench@example.com","password":"bench password","full_name":"Bench"}' | field access_token)
  COLUMN=$(api POST /api/tasks/columns '{"name":"On Deck"}' | field id)
  seed_board "$COLUMN"
  COLUMN=$(api POST /api/tasks/columns '{"name":"Inbox"}' | field id)
  printf '%-34s GET /api/tasks (1,000 tasks)  c=%d %s\n' "$label" "$CONNECTIONS" "$(rate /api/tasks "" "${bases[@]}")"
  printf '%-34s POST /api/tasks               c=%d %s\n' "$label" "$CONNECTIONS" \
    "$(rate /api/tasks "$ROOT/bench/service/post_task.lua" "${bases[@]}")"
  stop_instances
}

measure "SQLite, one instance" "\"db_path\": \"$WORK/bench.db\"" 1

URL=$(scratch_postgresql)
psql_run() { "/usr/lib/postgresql/15/bin/psql" -q "$URL" -c "$1" >/dev/null; }
psql_run "CREATE DATABASE one_instance"
measure "PostgreSQL, one instance" "\"database_url\": \"${URL%/postgres}/one_instance\"" 1
psql_run "CREATE DATABASE two_instances"
measure "PostgreSQL, two instances" "\"database_url\": \"${URL%/postgres}/two_instances\"" 2
echo "($WORKERS workers per instance, pool of $((WORKERS + 2)); ${DURATION}s per figure)"
