#!/usr/bin/env bash
# Knowledge base and analytics benchmark: time until each screen shows its figures, and
# keystroke-to-paint in the knowledge search, with 5,000 documents and 10,000 tasks beside a small
# workspace, in headless Chromium against the real service.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
node "$ROOT/bench/knowledge/screens.mjs"
