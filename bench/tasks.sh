#!/usr/bin/env bash
# Task board benchmark: time to interactive and frame times of a drag across the columns with
# 2,000 and 10,000 cards, beside a small board, in headless Chromium against the real service.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
node "$ROOT/bench/tasks/board.mjs"
