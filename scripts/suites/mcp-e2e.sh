#!/usr/bin/env bash
# The tool server's end-to-end tests: the real executable driven over stdio by the official MCP client and by raw
# request lines.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -x "$BUILD_DIR/velora-crm" ]; then
  echo "mcp-e2e: $BUILD_DIR/velora-crm is missing; run make build first" >&2
  exit 1
fi
BUILD_DIR=$BUILD_DIR node --test tests/e2e/mcp/*.test.mjs
