#!/usr/bin/env bash
# Fuzzes the service's outside inputs with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer: request bodies through the field checks, whole HTTP requests
# through the parser, the request pipeline and the real routes, and any bytes through the readers of
# imported and uploaded files; then the client's stream reader
# with its fast-check property. Each runs for BENCH_FUZZ_SECONDS (10 minutes unless set); the
# harnesses start from service/fuzz/corpus and every past finding in service/fuzz/found. A finding
# is printed and kept in bench/results; fix it, then keep the file in service/fuzz/found/<harness>.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FUZZ_BUILD=${WEXLY_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
SECONDS_EACH=${BENCH_FUZZ_SECONDS:-600}
FUZZ="$ROOT/service/fuzz"

command -v clang++ >/dev/null || { echo "fuzz bench: clang is not installed" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWEXLY_FUZZ=ON >/dev/null
nice -n 10 cmake --build "$FUZZ_BUILD" --target json_body_fuzzer request_fuzzer import_file_fuzzer -j 2 >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
status=0
for harness in json_body request import_file; do
  corpus="$WORK/$harness-corpus"
  mkdir -p "$corpus" "$WORK/$harness-findings"
  cp "$FUZZ/corpus/$harness"/* "$corpus/" 2>/dev/null || true
  cp "$FUZZ/found/$harness"/* "$corpus/" 2>/dev/null || true
  args=(-max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536
    -artifact_prefix="$WORK/$harness-findings/" -print_final_stats=1)
  [ "$harness" = request ] && args+=(-dict="$FUZZ/request.dict" -close_fd_mask=2)
  log="$WORK/$harness.log"
  # The request harness keeps its database under TMPDIR, so it goes when the run ends.
  TMPDIR="$WORK" nice -n 10 "$FUZZ_BUILD/bin/${harness}_fuzzer" "${args[@]}" "$corpus" >"$log" 2>&1 || true
  runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | awk '{print $2}')
  found=$(find "$WORK/$harness-findings" -type f | wc -l)
  printf 'fuzz %-9s %ss: %s inputs run, %s edges covered, %s findings\n' \
    "$harness" "$SECONDS_EACH" "${runs:-?}" "${cov:-?}" "$found"
  if [ "$found" -gt 0 ]; then
    status=1
    mkdir -p "$ROOT/bench/results/fuzz-$harness"
    cp "$WORK/$harness-findings"/* "$ROOT/bench/results/fuzz-$harness/"
    grep -m1 -A12 -E 'ERROR: |runtime error|deadly signal' "$log" || tail -20 "$log"
    echo "findings kept in bench/results/fuzz-$harness/" >&2
  fi
done

# The client's stream reader: the same events however the answer is cut, for any bytes; half the
# time for each of its two framings.
if (cd "$ROOT/client" && STREAM_PROPERTY_SECONDS=$((SECONDS_EACH / 2)) \
  nice -n 10 npx vitest run core/stream/readStream.property.test.ts >"$WORK/property.log" 2>&1); then
  echo "stream reader property, ${SECONDS_EACH}s: held"
else
  status=1
  tail -40 "$WORK/property.log"
fi
exit "$status"
