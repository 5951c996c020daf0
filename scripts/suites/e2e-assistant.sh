#!/usr/bin/env bash
# The assistant bridge end to end: the automation build of the app under a virtual display and a private session
# bus shares its notes, and the release executable's tool server reads and changes them through the data folder.
# Run alone with: bash scripts/suites/e2e-assistant.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-assistant velora-crm velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-assistant: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/assistant/*.test.mjs
