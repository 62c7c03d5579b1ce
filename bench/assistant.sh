#!/usr/bin/env bash
# Built-in assistant benchmark: time from sending a chat question to its first streamed event and
# to the first words of the answer, over 200 varied questions against a workspace of 10,000 tasks
# and 2,000 notes (plus a second account's records, which must cost nothing).
# usage: bench/assistant.sh [requests]  (default 200; BENCH_TASKS, BENCH_NOTES change the workspace)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SERVICE_BIN=${WEXLY_SERVICE_BIN:-$ROOT/build/bin/wexly-service}
WORKERS=${BENCH_WORKERS:-8}
REQUESTS=${1:-200}
TASKS=${BENCH_TASKS:-10000}
NOTES=${BENCH_NOTES:-2000}
HERE="$ROOT/bench/assistant"

[ -x "$SERVICE_BIN" ] || { echo "bench: $SERVICE_BIN is missing; build first" >&2; exit 1; }

. "$ROOT/bench/support/service_env.sh"

TOKEN=""
OTHER_TOKEN=$(api POST /api/auth/register '{"email":"other@example.com","password":"bench password","full_name":"Other"}' | field access_token)
TOKEN=$(api POST /api/auth/register '{"email":"bench@example.com","password":"bench password","full_name":"Bench"}' | field access_token)

node "$HERE/seed_workspace.mjs" "$BASE" "$API_KEY" "$OTHER_TOKEN" 1000 200
node "$HERE/seed_workspace.mjs" "$BASE" "$API_KEY" "$TOKEN" "$TASKS" "$NOTES"
echo "load while measuring: $(uptime | sed 's/.*load average/load average/')"
node "$HERE/first_event.mjs" "$BASE" "$API_KEY" "$TOKEN" "$REQUESTS"
