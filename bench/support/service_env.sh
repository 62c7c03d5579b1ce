# Shared by the service benchmarks (sourced): starts wexly-service on a free loopback port with a
# fresh database and a random API key, and gives `api` (JSON requests), `field` (one member of
# a JSON answer) and `seed_board` (1,000 tasks). The caller sets SERVICE_BIN and WORKERS; with
# DEFER_SERVICE=1 it starts the instances itself with `start_instance`; `scratch_postgresql`
# starts a throw-away PostgreSQL server and prints its URL. Every instance and server stops when
# the caller exits.

WORK=$(mktemp -d)
INSTANCE_PIDS=()
stop_instances() {
  local pid
  for pid in "${INSTANCE_PIDS[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  INSTANCE_PIDS=()
}
SCRATCH_POSTGRESQL="$(dirname "${BASH_SOURCE[0]}")/../../service/tests/scratch_postgresql.sh"
# With fsync on and asynchronous commits, as durable as SQLite's WAL with synchronous=NORMAL.
scratch_postgresql() { WEXLY_SCRATCH_DURABLE=1 "$SCRATCH_POSTGRESQL" start "$WORK/postgresql"; }
cleanup() {
  stop_instances
  if [ -d "$WORK/postgresql" ]; then "$SCRATCH_POSTGRESQL" remove "$WORK/postgresql" >/dev/null 2>&1 || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

. "$(dirname "${BASH_SOURCE[0]}")/free_port.sh"

API_KEY=$(head -c 4096 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9_')
API_KEY=${API_KEY:0:59}

start_instance() { # port, the config's database member (default: a SQLite file in $WORK)
  local database=${2:-"\"db_path\": \"$WORK/bench.db\""}
  cat >"$WORK/config-$1.json" <<JSON
{"listen": "127.0.0.1:$1", $database, "secret_key_file": "$WORK/secret.key",
 "api_key": "$API_KEY", "allowed_origins": [], "workers": $WORKERS}
JSON
  "$SERVICE_BIN" --config "$WORK/config-$1.json" 2>"$WORK/service-$1.log" &
  INSTANCE_PIDS+=($!)
  for _ in $(seq 1 100); do curl -s -o /dev/null "http://127.0.0.1:$1/api/auth/me" && break; sleep 0.1; done
}

if [ "${DEFER_SERVICE:-0}" != 1 ]; then
  PORT=$(free_port)
  BASE="http://127.0.0.1:$PORT"
  start_instance "$PORT"
fi

api() { # method path [body]
  local args=(-sf -X "$1" -H "X-API-Key: $API_KEY" -H "Content-Type: application/json")
  [ -n "${TOKEN:-}" ] && args+=(-H "Authorization: Bearer $TOKEN")
  [ -n "${3:-}" ] && args+=(-d "$3")
  curl "${args[@]}" "$BASE$2"
}
field() { node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>console.log(JSON.parse(s)[process.argv[1]]))' "$1"; }

# 1,000 tasks with realistic text in the column, over one keep-alive connection.
seed_board() { # column id
  local i
  for i in $(seq 1 1000); do
    printf 'url = "%s/api/tasks"\nrequest = "POST"\nheader = "X-API-Key: %s"\nheader = "Authorization: Bearer %s"\nheader = "Content-Type: application/json"\ndata = "{\\"title\\":\\"Task %d: prepare the quarterly report section\\",\\"description\\":\\"Collect the figures from the finance sheet and summarise the changes.\\",\\"column_id\\":\\"%s\\",\\"priority\\":\\"high\\",\\"status\\":\\"pending\\",\\"category\\":\\"reporting\\",\\"due_date\\":\\"2026-03-05\\"}"\noutput = "/dev/null"\n%s\n' \
      "$BASE" "$API_KEY" "$TOKEN" "$i" "$1" "$([ "$i" -lt 1000 ] && echo next)"
  done >"$WORK/seed.curl"
  curl -s -K "$WORK/seed.curl"
}
