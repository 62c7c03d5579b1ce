#!/usr/bin/env bash
# Desktop host figures: cold start to first paint beside the smallest WebKitGTK window started the same way in
# the same run (interleaved, median of each, and their ratio); idle memory of the host and its web processes
# (RSS and PSS, summed) on the sign-in screen and, signed in against a loopback service, on "/home"; and the
# stripped executable's size beside the compressed client it carries. Runs its own Xvfb.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${WEXLY_BUILD_DIR:-$ROOT/build}
# The test build: the program users run plus the page probe that reports the first paint.
# WEXLY_BENCH_HOST_BIN compares another build of it.
HOST_BIN="${WEXLY_BENCH_HOST_BIN:-$BUILD_DIR/tests/wexly-desktop-probed}"
RELEASE_BIN="$BUILD_DIR/bin/wexly-desktop"
SERVICE_BIN="$BUILD_DIR/bin/wexly-service"
BARE_BIN="$BUILD_DIR/bench/wexly-bare-window"
PROBE="$ROOT/bench/host/first_paint_probe.js"
SIGN_IN_PROBE="$ROOT/host/tests/sign_in_probe.js"
RESULTS="$ROOT/bench/results"
RUNS=${WEXLY_BENCH_RUNS:-10}
IDLE_SECONDS=${WEXLY_BENCH_IDLE_SECONDS:-5}

[ -f "$BUILD_DIR/CMakeCache.txt" ] || { echo "host bench: $BUILD_DIR is not configured; build first" >&2; exit 1; }
cmake --build "$BUILD_DIR" --target wexly-bare-window -j 2 >/dev/null
for bin in "$HOST_BIN" "$RELEASE_BIN" "$SERVICE_BIN" "$BARE_BIN"; do
  [ -x "$bin" ] || { echo "host bench: $bin is not built" >&2; exit 1; }
done
mkdir -p "$RESULTS"
WORK=$(mktemp -d)
XVFB_PID=""
HOST_PID=""
SERVICE_PID=""
cleanup() {
  [ -n "$HOST_PID" ] && kill "$HOST_PID" 2>/dev/null || true
  [ -n "$SERVICE_PID" ] && kill "$SERVICE_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

for n in $(seq 150 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=":$n"

now_ms() { date +%s%3N; }

# program home probe [VAR=value]: starts the program with a fresh profile in `home` (and the setting, if
# given) and waits for the probe's line; sets WALL_MS (exec to the probe's answer), PAGE_MS, READY_MS and NAV_MS
# when the probe reports them.
start_program() {
  local bin=$1 home=$2 probe=$3 setting=${4:-} fifo="$2/out" started line
  mkdir -p "$home/config"
  [ -p "$fifo" ] || mkfifo "$fifo"
  started=$(now_ms)
  # shellcheck disable=SC2086 # an empty setting must vanish, not pass as an empty word
  env $setting XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus" NO_AT_BRIDGE=1 WEXLY_HOST_TEST_PROBE="$probe" \
    "$bin" >"$fifo" 2>"$home/err" &
  HOST_PID=$!
  exec 3<"$fifo"
  while IFS= read -r -t 60 line <&3; do
    case "$line" in
      wexly-probe:*)
        WALL_MS=$(($(now_ms) - started))
        PAGE_MS=$(sed -nE 's/.*"paintedAt":([0-9]+).*/\1/p' <<<"$line")
        READY_MS=$(sed -nE 's/.*"readyAt":([0-9]+).*/\1/p' <<<"$line")
        NAV_MS=$(sed -nE 's/.*"navigationStart":([0-9]+).*/\1/p' <<<"$line")
        [ -n "$NAV_MS" ] && NAV_MS=$((NAV_MS - started))
        return 0 ;;
      wexly-probe-error:*)
        echo "host bench: ${bin##*/}: $line" >&2
        return 1 ;;
    esac
  done
  echo "host bench: ${bin##*/} gave no probe answer within 60 s" >&2
  return 1
}

alive() { # pid: running, not merely waiting to be reaped
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# Waits for the program's web and network processes too: one still exiting would slow the next start
# and favour whichever program comes first in the rotation.
stop_program() {
  local tree pid running
  exec 3<&-
  tree=$(descendants "$HOST_PID")
  kill "$HOST_PID" 2>/dev/null || true
  wait "$HOST_PID" 2>/dev/null || true
  for _ in $(seq 1 100); do
    running=0
    for pid in $tree; do alive "$pid" && running=1; done
    [ "$running" = 0 ] && break
    sleep 0.05
  done
  HOST_PID=""
}

descendants() { # pid: the pid and every process below it
  local pid=$1 child
  echo "$pid"
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do descendants "$child"; done
}

memory_kib() { # field (Rss or Pss): summed over the running program and its processes
  local total=0 pid value
  for pid in $(descendants "$HOST_PID"); do
    value=$(awk -v f="$1:" '$1 == f { print $2 }' /proc/"$pid"/smaps_rollup 2>/dev/null || echo 0)
    total=$((total + ${value:-0}))
  done
  echo "$total"
}

# label: after IDLE_SECONDS, prints the summed memory of the running program and what it runs as.
report_idle_memory() {
  sleep "$IDLE_SECONDS"
  local processes rss pss
  processes=$(descendants "$HOST_PID" | xargs -I{} cat /proc/{}/comm 2>/dev/null | sort | uniq -c | xargs)
  rss=$(memory_kib Rss)
  pss=$(memory_kib Pss)
  printf '%s: RSS %d MiB, PSS %d MiB summed over: %s\n' "$1" $((rss / 1024)) $((pss / 1024)) "$processes"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# A third window shows what our look alone costs: the bare window opening a copy of the built document
# without its scripts (the sign-in screen it carries, the stylesheet and the faces) from files.
styled="$WORK/styled-page"
cp -r "$ROOT/dist" "$styled"
sed -E -e 's#<script[^>]*></script>##g' -e 's#<link rel="modulepreload"[^>]*>##g' -e 's#(href|src)="/#\1="./#g' \
  -e 's#<html lang="en" class="dark">#<html lang="en" class="dark signing-in">#' "$ROOT/dist/index.html" >"$styled/index.html"
sed -i 's#url(/assets/#url(./#g' "$styled"/assets/*.css

# WEXLY_BENCH_ALSO="NAME=PATH ..." adds other probed builds to the same interleaved runs, for a before/after.
names=(wexly-desktop bare-window styled-page)
declare -A bins=([wexly-desktop]="$HOST_BIN" [bare-window]="$BARE_BIN" [styled-page]="$BARE_BIN")
declare -A settings=([styled-page]="WEXLY_BARE_PAGE=$styled/index.html")
for extra in ${WEXLY_BENCH_ALSO:-}; do
  names+=("${extra%%=*}")
  bins[${extra%%=*}]=${extra#*=}
done
declare -A walls
echo "host bench: cold start to first paint, $RUNS runs each of ${names[*]}, interleaved, fresh profile each;" \
  "load: $(uptime | sed 's/.*load average: //')"
for run in $(seq 1 "$RUNS"); do
  # The order turns by one each run, so a warm page cache or a burst of load favours none of them.
  count=${#names[@]}
  for i in $(seq 0 $((count - 1))); do
    who=${names[$(((i + run) % count))]}
    start_program "${bins[$who]}" "$WORK/$who-$run" "$PROBE" "${settings[$who]:-}"
    walls[$who]="${walls[$who]:-} $WALL_MS"
    if [ -n "$NAV_MS" ]; then
      printf '  run %2d %-14s %5d ms (navigation started at %d ms; faces and images ready %d ms, painted %d ms after it)\n' \
        "$run" "$who:" "$WALL_MS" "$NAV_MS" "$READY_MS" "$PAGE_MS"
    else
      printf '  run %2d %-14s %5d ms\n' "$run" "$who:" "$WALL_MS"
    fi
    if [ "$run" -eq "$RUNS" ] && [ "$who" = wexly-desktop ]; then
      report_idle_memory "host idle memory on the sign-in screen after $IDLE_SECONDS s"
      import -window root -crop 800x600+0+0 "$RESULTS/host-window.png" 2>/dev/null || true
    elif [ "$run" -eq "$RUNS" ] && [ "$who" = bare-window ]; then
      report_idle_memory "bare window idle memory after $IDLE_SECONDS s"
    fi
    stop_program
  done
done
# shellcheck disable=SC2086
bare_median=$(median ${walls[bare-window]})
for who in "${names[@]}"; do
  [ "$who" = bare-window ] && continue
  # shellcheck disable=SC2086
  ours_median=$(median ${walls[$who]})
  target=" (target <= 1.00)"
  [ "$who" = styled-page ] && target=" (the document alone, without scripts, in the bare window)"
  printf '%s first paint: median %d ms; bare WebKitGTK window: median %d ms; ratio %s%s\n' \
    "$who" "$ours_median" "$bare_median" "$(awk -v a="$ours_median" -v b="$bare_median" 'BEGIN { printf "%.2f", a / b }')" "$target"
done

# Signed in: the service on a loopback port with the demo account, named by the host's own configuration.
home="$WORK/signed-in"
mkdir -p "$home/config/wexly" "$home/data"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
api_key=$(head -c 4096 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9_' | head -c 40)
demo_password=$(head -c 4096 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9' | head -c 16)
cat >"$home/config/wexly/config.json" <<JSON
{"listen": "127.0.0.1:$port", "db_path": "$home/data/wexly.db", "secret_key_file": "$home/data/secret.key",
 "api_key": "$api_key", "demo_email": "demo@example.com", "demo_password": "$demo_password",
 "allowed_origins": ["wexly://localhost"]}
JSON
"$SERVICE_BIN" --config "$home/config/wexly/config.json" >"$WORK/service.log" 2>&1 &
SERVICE_PID=$!
for _ in $(seq 1 100); do curl -s -o /dev/null "http://127.0.0.1:$port/api/auth/me" && break; sleep 0.1; done
if start_program "$HOST_BIN" "$home" "$SIGN_IN_PROBE"; then
  report_idle_memory "host idle memory on /home after $IDLE_SECONDS s (target PSS <= 250 MiB)"
  import -window root -crop 800x600+0+0 "$RESULTS/host-window-home.png" 2>/dev/null || true
else
  echo "host bench: the window did not reach /home; see $home/err" >&2
fi
stop_program

cp "$RELEASE_BIN" "$WORK/stripped"
strip "$WORK/stripped"
stripped=$(stat -c %s "$WORK/stripped")
brotli_size() { brotli -q 11 -c "$1" | wc -c; }
client=0
while IFS= read -r -d '' file; do
  client=$((client + $(brotli_size "$file")))
done < <(find "$ROOT/dist" -type f ! -name '*.br' ! -name '*.gz' -print0)
# The sign-in screen needs the document's module script, the drawing code it imports at once, and
# every module these import in turn; screens load later.
declare -A first_modules=()
need_module() { # file under dist/assets: counts it and its static imports, once each
  local dep
  [ -n "${first_modules[$1]:-}" ] && return
  first_modules[$1]=1
  for dep in $(grep -oE '(from|import)"\./[^"]+\.js"' "$ROOT/dist/assets/$1" | sed -E 's/^(from|import)"\.\///; s/"$//'); do
    need_module "$dep"
  done
}
for src in $(grep -oE '(src|href)="/assets/[^"]+\.js"' "$ROOT/dist/index.html" | sed -E 's/^[a-z]+="\/assets\///; s/"$//'); do
  need_module "$src"
done
for drawing in "$ROOT"/dist/assets/renderApp-*.js; do need_module "${drawing##*/}"; done
first_js=0
for file in "${!first_modules[@]}"; do first_js=$((first_js + $(brotli_size "$ROOT/dist/assets/$file"))); done
printf 'embedded client: %d KiB compressed (target <= 1024 KiB)\n' $((client / 1024))
printf 'JavaScript to paint the sign-in screen: %d KiB brotli (target <= 120 KiB)\n' $((first_js / 1024))
printf 'host executable: %d KiB stripped, of which %d KiB compressed client; %d KiB beyond it (target <= 1536 KiB in all)\n' \
  $((stripped / 1024)) $((client / 1024)) $(((stripped - client) / 1024))
for shot in host-window host-window-home; do
  [ -f "$RESULTS/$shot.png" ] && echo "host window screenshot: ${RESULTS#"$ROOT"/}/$shot.png"
done
exit 0
