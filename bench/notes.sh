#!/usr/bin/env bash
# Note editor benchmark: keystroke-to-paint latency with a 1 MB note open, in edit and split
# mode, against a small note and bare fields (empty, and a text field holding the same text) in the
# same run, in headless Chromium against the real service.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
node "$ROOT/bench/notes/keystroke.mjs"
