#!/usr/bin/env bash
# Chat benchmark: a 4,000-token Markdown answer streamed into the chat (frame times while it
# streams, cost of the first and the last 500 tokens) and send-to-first-token-painted against the
# real service, in headless Chromium.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
node "$ROOT/bench/chat/stream.mjs"
