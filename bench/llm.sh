#!/usr/bin/env bash
# Language-model engine benchmark: the time the service adds between a model server's token and
# the client receiving it (p99 target: at most 2 ms), against a fake OpenAI-compatible server, with
# the same client reading the fake server directly as the baseline.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${WEXLY_BUILD_DIR:-$ROOT/build}
[ -f "$BUILD_DIR/CMakeCache.txt" ] || { echo "bench: $BUILD_DIR is not configured; build first" >&2; exit 1; }
cmake --build "$BUILD_DIR" --target wexly-llm-bench -j 2 >/dev/null
echo "load: $(uptime | sed 's/.*load average/load average/')"
echo "On every core, as the system schedules it:"
"$BUILD_DIR/bin/wexly-llm-bench"
# On this virtual machine a thread woken on the other, idle core now and then starts about 3 ms
# late, on the direct path as on the service's; every hop through the service is one more such
# wake-up. On one core no token waits for a core to wake, and what is left is the service's own work.
echo "On one core (no token waits for an idle core to wake):"
taskset -c 0 "$BUILD_DIR/bin/wexly-llm-bench"
