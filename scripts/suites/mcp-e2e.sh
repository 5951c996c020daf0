#!/usr/bin/env bash
# The tool server's end-to-end tests: the real executable driven over stdio by the official MCP client and by raw
# request lines.
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built mcp-e2e velora-crm
node --test tests/e2e/mcp/*.test.mjs
