#!/usr/bin/env bash
# End-to-end tests of the front end inside the real shell: first run, lock, window, and the record store's
# local copy and backup file over several starts of one profile. Keys go through the display server (xdotool).
# Run alone with: bash scripts/suites/e2e-frame.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-frame velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-frame: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/frame/*.test.mjs
