#!/usr/bin/env bash
# Service benchmarks on loopback: task listing (1,000 tasks) whole, unchanged (304) and after
# each write, task creation and /api/auth/me at 1, 16 and 64 keep-alive connections; time to the
# first streamed event; listing while 16 streams are open; another client's /api/auth/me while a
# crowd holds the service (slow heads, keep-alive load, unread streams, 1,000 clients that ask and
# drop), with the service's memory before, during and after each crowd; and how long one very
# long answer streams.
# usage: bench/service.sh [all|load|crowd]  (default all); CROWDS="keep-alive drop" picks crowds
set -euo pipefail
SECTIONS=${1:-all}

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SERVICE_BIN=${WEXLY_SERVICE_BIN:-$ROOT/build/bin/wexly-service}
DURATION=${BENCH_DURATION:-5}
WORKERS=${BENCH_WORKERS:-32}
HERE="$ROOT/bench/service"

[ -x "$SERVICE_BIN" ] || { echo "bench: $SERVICE_BIN is missing; build first" >&2; exit 1; }
command -v wrk >/dev/null || { echo "bench: wrk is not installed" >&2; exit 1; }

. "$ROOT/bench/support/service_env.sh"
SERVICE_PID=${INSTANCE_PIDS[0]}

TOKEN=""
TOKEN=$(api POST /api/auth/register '{"email":"bench@example.com","password":"bench password","full_name":"Bench"}' | field access_token)
BOARD_TOKEN=$TOKEN
COLUMN=$(api POST /api/tasks/columns '{"name":"On Deck"}' | field id)
OTHER_COLUMN=$(api POST /api/tasks/columns '{"name":"Inbox"}' | field id)

seed_board "$COLUMN"
SIZE=$(api GET /api/tasks | wc -c)
echo "board: $(api GET /api/tasks | field total) tasks, listing answer $((SIZE / 1024)) KiB; $WORKERS worker threads"

run_wrk() { # label connections path [script]
  local threads=$(( $2 < 2 ? 1 : 2 ))
  local out
  local args=(-t"$threads" -c"$2" -d"${DURATION}s" --latency --timeout 10s -H "X-API-Key: $API_KEY"
    -H "Authorization: Bearer $TOKEN")
  [ -n "${4:-}" ] && args+=(-s "$4")
  [ -n "${EXTRA_HEADER:-}" ] && args+=(-H "$EXTRA_HEADER")
  out=$(COLUMN_ID=$OTHER_COLUMN wrk "${args[@]}" "$BASE$3")
  local rps p50 p99 max errors
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  max=$(awk '$1=="Latency" {print $4; exit}' <<<"$out")
  p50=$(awk '$1=="50%" {print $2}' <<<"$out")
  p99=$(awk '$1=="99%" {print $2}' <<<"$out")
  errors=$(grep -E 'Non-2xx|Socket errors' <<<"$out" | tr '\n' ' ' || true)
  printf '%-36s c=%-3s %10s req/s   p50 %-9s p99 %-9s max %-9s %s\n' "$1" "$2" "$rps" "$p50" "$p99" "$max" "$errors"
}

if [ "$SECTIONS" != crowd ]; then
for c in 1 16 64; do run_wrk "GET /api/tasks (1,000 tasks)" "$c" /api/tasks; done
# Reloading an unchanged board: the client sends the tag it holds and gets 304.
TAG=$(curl -s -o /dev/null -D - -H "X-API-Key: $API_KEY" -H "Authorization: Bearer $TOKEN" "$BASE/api/tasks" |
  awk -F': ' 'tolower($1)=="etag" {sub(/\r$/, "", $2); print $2}')
for c in 1 16 64; do EXTRA_HEADER="If-None-Match: $TAG" run_wrk "GET /api/tasks, unchanged (304)" "$c" /api/tasks; done
# A write before every listing: each one is built, none is a kept answer (half the requests are renames).
FIRST_TASK=$(api GET /api/tasks | node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>console.log(JSON.parse(s).tasks[0].id))')
for c in 1 16; do TASK_ID=$FIRST_TASK run_wrk "PUT + GET /api/tasks, alternating" "$c" /api/tasks "$HERE/edit_then_list.lua"; done
for c in 1 16 64; do run_wrk "GET /api/auth/me" "$c" /api/auth/me; done
# New tasks go to an account of their own: the board the crowds below ask for keeps its 1,000 tasks.
TOKEN=""
TOKEN=$(api POST /api/auth/register '{"email":"writer@example.com","password":"bench password","full_name":"Writer"}' | field access_token)
OTHER_COLUMN=$(api POST /api/tasks/columns '{"name":"Inbox"}' | field id)
for c in 1 16 64; do run_wrk "POST /api/tasks" "$c" /api/tasks "$HERE/post_task.lua"; done

# Streams: a fresh, small account so the assistant's answers are about a normal board.
TOKEN=""
TOKEN=$(api POST /api/auth/register '{"email":"stream@example.com","password":"bench password","full_name":"Streamer"}' | field access_token)
node "$HERE/sse_probe.mjs" first-event "$BASE" "$API_KEY" "$TOKEN" 50
node "$HERE/sse_probe.mjs" hold "$BASE" "$API_KEY" "$TOKEN" 16 "$DURATION" &
HOLD_PID=$!
sleep 0.5
run_wrk "GET /api/tasks, 16 streams open" 16 /api/tasks
wait "$HOLD_PID"
fi

if [ "$SECTIONS" != load ]; then
  # The crowd runs on the bench account (1,000 tasks); the probing client is a separate account.
  TOKEN=""
  PROBE_TOKEN=$(api POST /api/auth/register '{"email":"probe@example.com","password":"bench password","full_name":"Probe"}' | field access_token)
  # Memory before each crowd, at its largest while it is there, and once it has left (the service
  # gives freed memory back every 10 s).
  memory() { awk '/^Rss:/ {r=$2} /^Pss:/ {p=$2} END {printf "RSS %.0f MiB, PSS %.0f MiB", r/1024, p/1024}' "/proc/$SERVICE_PID/smaps_rollup"; }
  for mode in ${CROWDS:-slow-headers keep-alive unread-streams keep-alive-and-streams drop}; do
    printf '%-44s service memory before: %s\n' "" "$(memory)"
    SERVICE_PID=$SERVICE_PID node "$HERE/crowd_probe.mjs" "$mode" "$BASE" "$API_KEY" "$BOARD_TOKEN" "$PROBE_TOKEN"
    sleep "${BENCH_SETTLE_SECONDS:-12}"
    printf '%-44s service memory after %ss: %s\n' "" "${BENCH_SETTLE_SECONDS:-12}" "$(memory)"
  done
  # The longest text the assistant takes at once (20,000 characters).
  node "$HERE/crowd_probe.mjs" long-rewrite "$BASE" "$API_KEY" "" "$PROBE_TOKEN" 2900
fi
