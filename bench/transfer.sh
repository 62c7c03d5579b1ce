#!/usr/bin/env bash
# Export and import benchmark: the export of 10,000 notes of about 1 KB and 10,000 tasks (time, size,
# and the service's peak memory above its idle level while it exports), and the import of a zipped
# folder of 5,000 Markdown files into an empty account. Runs on SQLite; BENCH_STORE=postgresql runs
# the same on a scratch PostgreSQL server.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SERVICE_BIN=${WEXLY_SERVICE_BIN:-$ROOT/build/bin/wexly-service}
WORKERS=${BENCH_WORKERS:-32}
NOTES=${BENCH_NOTES:-10000}
TASKS=${BENCH_TASKS:-10000}
IMPORT_FILES=${BENCH_IMPORT_FILES:-5000}
RUNS=${BENCH_RUNS:-3}
HERE="$ROOT/bench/transfer"

[ -x "$SERVICE_BIN" ] || { echo "bench: $SERVICE_BIN is missing; build first" >&2; exit 1; }

DEFER_SERVICE=1
. "$ROOT/bench/support/service_env.sh"
PORT=$(free_port)
BASE="http://127.0.0.1:$PORT"
if [ "${BENCH_STORE:-sqlite}" = postgresql ]; then
  start_instance "$PORT" "\"database_url\": \"$(scratch_postgresql)\""
else
  start_instance "$PORT"
fi
SERVICE_PID=${INSTANCE_PIDS[0]}

register() { # email
  TOKEN=""
  TOKEN=$(api POST /api/auth/register "{\"email\":\"$1\",\"password\":\"bench password\",\"full_name\":\"Bench\"}" |
    field access_token)
}
# Sends a file to /api/import; prints the seconds it took and the answer's counts.
import_file() { # file content-type
  curl -sf -o "$WORK/import-answer.json" -w '%{time_total}' -X POST -H "X-API-Key: $API_KEY" \
    -H "Authorization: Bearer $TOKEN" -H "Content-Type: $2" --data-binary "@$1" "$BASE/api/import"
  printf ' s  %s\n' "$(node -e 'console.log(JSON.stringify(require(process.argv[1]).imported))' "$WORK/import-answer.json")"
}
kib() { awk -v key="$1" '$1 == key":" {print $2}' "/proc/$SERVICE_PID/status"; }

python3 "$HERE/make_fixtures.py" notes "$WORK/notes.zip" "$NOTES"
python3 "$HERE/make_fixtures.py" tasks "$WORK/tasks.csv" "$TASKS"
python3 "$HERE/make_fixtures.py" notes "$WORK/folder.zip" "$IMPORT_FILES"

register bench-export@example.com
printf 'seed: %s notes by import: ' "$NOTES"; import_file "$WORK/notes.zip" application/zip
printf 'seed: %s tasks by import: ' "$TASKS"; import_file "$WORK/tasks.csv" text/csv

# The service hands freed memory back a while after a burst; the idle level is read once it has.
sleep "${BENCH_SETTLE_SECONDS:-12}"
for run in $(seq 1 "$RUNS"); do
  IDLE=$(kib VmRSS)
  echo 5 >"/proc/$SERVICE_PID/clear_refs"  # the peak starts again from here
  SECONDS_TAKEN=$(curl -sf -o "$WORK/export.zip" -w '%{time_total}' -H "X-API-Key: $API_KEY" \
    -H "Authorization: Bearer $TOKEN" "$BASE/api/export")
  PEAK=$(kib VmHWM)
  printf 'export of %s notes and %s tasks, run %s: %s s, %d KiB archive, peak %d MiB over idle (idle %d MiB)\n' \
    "$NOTES" "$TASKS" "$run" "$SECONDS_TAKEN" $(($(stat -c %s "$WORK/export.zip") / 1024)) \
    $(((PEAK - IDLE) / 1024)) $((IDLE / 1024))
  sleep "${BENCH_SETTLE_SECONDS:-12}"
done

for run in $(seq 1 "$RUNS"); do
  register "bench-import-$run@example.com"
  printf 'import of a folder of %s Markdown files, run %s: ' "$IMPORT_FILES" "$run"
  import_file "$WORK/folder.zip" application/zip
done
