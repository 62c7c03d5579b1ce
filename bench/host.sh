#!/usr/bin/env bash
# Desktop host figures: cold start to first paint, idle memory of the host and its web processes (RSS and PSS,
# summed), and the stripped executable's size beside the compressed client it carries. Runs its own Xvfb.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The test build: the program users run plus the page probe that reports the first paint.
# WEXLY_BENCH_HOST_BIN compares another build of it.
HOST_BIN="${WEXLY_BENCH_HOST_BIN:-$ROOT/build/tests/wexly-desktop-probed}"
RELEASE_BIN="$ROOT/build/bin/wexly-desktop"
PROBE="$ROOT/bench/host/first_paint_probe.js"
RESULTS="$ROOT/bench/results"
RUNS=${WEXLY_BENCH_RUNS:-5}
IDLE_SECONDS=${WEXLY_BENCH_IDLE_SECONDS:-5}

for bin in "$HOST_BIN" "$RELEASE_BIN"; do
  [ -x "$bin" ] || { echo "host bench: $bin is not built" >&2; exit 1; }
done
mkdir -p "$RESULTS"
WORK=$(mktemp -d)
XVFB_PID=""
HOST_PID=""
cleanup() {
  [ -n "$HOST_PID" ] && kill "$HOST_PID" 2>/dev/null || true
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

# Starts the host with a fresh profile and waits for the probe line; sets WALL_MS, PAGE_MS and NAV_MS.
start_host() {
  local home=$1 fifo="$1/out" started line
  mkdir -p "$home/config"
  mkfifo "$fifo"
  started=$(now_ms)
  XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus" NO_AT_BRIDGE=1 WEXLY_HOST_TEST_PROBE="$PROBE" \
    "$HOST_BIN" >"$fifo" 2>"$home/err" &
  HOST_PID=$!
  exec 3<"$fifo"
  while IFS= read -r -t 30 line <&3; do
    case "$line" in
      wexly-probe:*)
        WALL_MS=$(($(now_ms) - started))
        PAGE_MS=$(sed -E 's/.*"paintedAt":([0-9]+).*/\1/' <<<"$line")
        NAV_MS=$(($(sed -E 's/.*"navigationStart":([0-9]+).*/\1/' <<<"$line") - started))
        return 0 ;;
    esac
  done
  echo "host bench: no first paint within 30 s" >&2
  return 1
}

stop_host() {
  exec 3<&-
  kill "$HOST_PID" 2>/dev/null || true
  wait "$HOST_PID" 2>/dev/null || true
  HOST_PID=""
}

descendants() { # pid: the pid and every process below it
  local pid=$1 child
  echo "$pid"
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do descendants "$child"; done
}

memory_kib() { # field (Rss or Pss): summed over the host and its processes
  local total=0 pid value
  for pid in $(descendants "$HOST_PID"); do
    value=$(awk -v f="$1:" '$1 == f { print $2 }' /proc/"$pid"/smaps_rollup 2>/dev/null || echo 0)
    total=$((total + ${value:-0}))
  done
  echo "$total"
}

echo "host bench: cold start to first paint ($RUNS runs, fresh profile each)"
walls=()
for run in $(seq 1 "$RUNS"); do
  start_host "$WORK/run$run"
  walls+=("$WALL_MS")
  printf '  run %d: %d ms from exec to painted client (navigation started at %d ms, painted %d ms after it)\n' \
    "$run" "$WALL_MS" "$NAV_MS" "$PAGE_MS"
  if [ "$run" -eq "$RUNS" ]; then
    sleep "$IDLE_SECONDS"
    processes=$(descendants "$HOST_PID" | xargs -I{} cat /proc/{}/comm 2>/dev/null | sort | uniq -c | xargs)
    rss=$(memory_kib Rss)
    pss=$(memory_kib Pss)
    import -window root -crop 800x600+0+0 "$RESULTS/host-window.png" 2>/dev/null || true
  fi
  stop_host
done
median=$(printf '%s\n' "${walls[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
printf 'host first paint: median %d ms (target <= 500 ms)\n' "$median"
printf 'host idle memory after %d s: RSS %d MiB, PSS %d MiB summed over: %s (target PSS <= 300 MB)\n' \
  "$IDLE_SECONDS" $((rss / 1024)) $((pss / 1024)) "$processes"

cp "$RELEASE_BIN" "$WORK/stripped"
strip "$WORK/stripped"
stripped=$(stat -c %s "$WORK/stripped")
brotli_size() { brotli -q 11 -c "$1" | wc -c; }
client=0
while IFS= read -r -d '' file; do
  client=$((client + $(brotli_size "$file")))
done < <(find "$ROOT/dist" -type f ! -name '*.br' ! -name '*.gz' -print0)
# The sign-in screen needs the document's module script and what it preloads; screens load later.
first_js=0
for src in $(grep -oE '(src|href)="/assets/[^"]+\.js"' "$ROOT/dist/index.html" | sed -E 's/^[a-z]+="//; s/"$//'); do
  first_js=$((first_js + $(brotli_size "$ROOT/dist$src")))
done
printf 'embedded client: %d KiB compressed (target <= 1024 KiB)\n' $((client / 1024))
printf 'JavaScript to paint the sign-in screen: %d KiB brotli (target <= 120 KiB)\n' $((first_js / 1024))
printf 'host executable: %d KiB stripped, of which %d KiB compressed client; %d KiB beyond it (target <= 1536 KiB in all)\n' \
  $((stripped / 1024)) $((client / 1024)) $(((stripped - client) / 1024))
[ -f "$RESULTS/host-window.png" ] && echo "host window screenshot: ${RESULTS#$ROOT/}/host-window.png"
