#!/usr/bin/env bash
# The change stream: a save's way to another window's stream (through one SQLite instance, and
# from one instance to another on a shared PostgreSQL), and what 1,000 idle streams cost the
# service in memory and in the latency of other requests.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
HERE="$ROOT/bench/changes"
SERVICE_BIN=${WEXLY_SERVICE_BIN:-$ROOT/build/bin/wexly-service}
WORKERS=${BENCH_WORKERS:-32}
SAVES=${BENCH_SAVES:-300}
STREAMS=${BENCH_STREAMS:-1000}

[ -x "$SERVICE_BIN" ] || { echo "bench: $SERVICE_BIN is missing; build first" >&2; exit 1; }

DEFER_SERVICE=1
. "$ROOT/bench/support/service_env.sh"

register() { # base, e-mail
  BASE=$1 TOKEN="" api POST /api/auth/register "{\"email\":\"$2\",\"password\":\"bench password\",\"full_name\":\"Bench\"}" | field access_token
}

# SQLite: one instance, the save and the stream on it.
PORT=$(free_port)
start_instance "$PORT"
BASE="http://127.0.0.1:$PORT"
TOKEN=$(register "$BASE" bench@example.com)
echo "SQLite, one instance:"
node "$HERE/change_probe.mjs" latency "$BASE" "$BASE" "$API_KEY" "$TOKEN" "$SAVES"

# 1,000 idle streams: ten users with the most streams one user may hold, and the rest.
TOKENS=()
for i in $(seq 1 $(((STREAMS + 9) / 10))); do TOKENS+=("$(register "$BASE" "idle$i@example.com")"); done
node "$HERE/change_probe.mjs" idle "$BASE" "$API_KEY" "$STREAMS" "${INSTANCE_PIDS[0]}" "${TOKENS[@]}"
stop_instances

# PostgreSQL: two instances on one database, the save through the first, the stream on the second.
URL=$(scratch_postgresql)
DATABASE="\"database_url\": \"$URL\""
FIRST=$(free_port)
start_instance "$FIRST" "$DATABASE"
SECOND=$(free_port)
start_instance "$SECOND" "$DATABASE"
TOKEN=$(register "http://127.0.0.1:$FIRST" bench@example.com)
echo "PostgreSQL, two instances (saved on one, streamed from the other):"
node "$HERE/change_probe.mjs" latency "http://127.0.0.1:$FIRST" "http://127.0.0.1:$SECOND" "$API_KEY" "$TOKEN" "$SAVES"
echo "($WORKERS workers per instance)"
