#!/usr/bin/env bash
# End-to-end tests of the app password in the real shell when the data folder fails: full, read-only, and without
# WebKit's storage folder. They mount a tmpfs of their own and skip where that is not allowed (not root).
# Run alone with: bash scripts/suites/e2e-lock.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-lock velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-lock: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/lock/*.test.mjs
