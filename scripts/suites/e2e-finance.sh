#!/usr/bin/env bash
# End-to-end test of the exchange rates in the real shell: the page's HTTPS request to the rate service, answered
# by a stand-in on loopback. Run alone with: bash scripts/suites/e2e-finance.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-finance velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-finance: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
command -v openssl >/dev/null || { echo "e2e-finance: openssl is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/finance/*.test.mjs
