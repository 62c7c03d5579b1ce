#!/usr/bin/env bash
# Durability: ten times, SIGKILL of the service in the middle of 1,000 concurrent writes, then a
# restart on the same files. Prints, per round, how many writes were answered before the kill,
# how many of those are missing afterwards (must be none), PRAGMA integrity_check, and how soon
# the restarted service answered.
# usage: bench/durability.sh  (BENCH_DURABILITY_ROUNDS=10)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SERVICE_BIN=${WEXLY_SERVICE_BIN:-$ROOT/build/bin/wexly-service}
WORKERS=${BENCH_WORKERS:-32}
ROUNDS=${BENCH_DURABILITY_ROUNDS:-10}

[ -x "$SERVICE_BIN" ] || { echo "bench: $SERVICE_BIN is missing; build first" >&2; exit 1; }
. "$ROOT/bench/support/service_env.sh"

TOKEN=""
TOKEN=$(api POST /api/auth/register '{"email":"durable@example.com","password":"bench password","full_name":"Durable"}' | field access_token)
# The rounds kill the service started above and start their own, which they stop at the end.
node "$ROOT/bench/durability/crash_rounds.mjs" "$SERVICE_BIN" "$WORK/config.json" "$WORK/bench.db" "$BASE" \
  "$API_KEY" "$TOKEN" "$SERVICE_PID" "$ROUNDS"
