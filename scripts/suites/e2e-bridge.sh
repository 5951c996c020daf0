#!/usr/bin/env bash
# End-to-end tests of the command bridge: the automation build of the app under a virtual display and a private
# session bus, driven through WebDriver; native dialogs are answered with xdotool.
# Run alone with: bash scripts/suites/e2e-bridge.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-bridge velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-bridge: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/bridge/*.test.mjs
