#!/usr/bin/env bash
# End-to-end test of the work stopwatch in the real shell: it keeps running through Ctrl+Q and a new launch.
# Run alone with: bash scripts/suites/e2e-work.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-work velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-work: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/work/*.test.mjs
