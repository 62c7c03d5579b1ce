# Shared by the service benchmarks (sourced): starts wexly-service on a free loopback port with a
# fresh database and a random API key, and gives `api` (JSON requests) and `field` (one member of
# a JSON answer). The caller sets SERVICE_BIN and WORKERS; the service stops when the caller exits.

WORK=$(mktemp -d)
SERVICE_PID=""
cleanup() {
  [ -n "$SERVICE_PID" ] && kill "$SERVICE_PID" 2>/dev/null && wait "$SERVICE_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 30000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return 0; }
  done
  return 1
}

PORT=$(free_port)
API_KEY=$(head -c 4096 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9_')
API_KEY=${API_KEY:0:59}
BASE="http://127.0.0.1:$PORT"
cat >"$WORK/config.json" <<JSON
{"listen": "127.0.0.1:$PORT", "db_path": "$WORK/bench.db", "secret_key_file": "$WORK/secret.key",
 "api_key": "$API_KEY", "allowed_origins": [], "workers": $WORKERS}
JSON
"$SERVICE_BIN" --config "$WORK/config.json" 2>"$WORK/service.log" &
SERVICE_PID=$!
for _ in $(seq 1 100); do curl -s -o /dev/null "$BASE/api/auth/me" && break; sleep 0.1; done

api() { # method path [body]
  local args=(-sf -X "$1" -H "X-API-Key: $API_KEY" -H "Content-Type: application/json")
  [ -n "${TOKEN:-}" ] && args+=(-H "Authorization: Bearer $TOKEN")
  [ -n "${3:-}" ] && args+=(-d "$3")
  curl "${args[@]}" "$BASE$2"
}
field() { node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>console.log(JSON.parse(s)[process.argv[1]]))' "$1"; }
