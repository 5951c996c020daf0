#!/usr/bin/env bash
# End-to-end test of the note editor's writes inside the real shell: a key typed right before Ctrl+Q is kept.
# Keys go through the display server (xdotool). Run alone with: bash scripts/suites/e2e-editor.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-editor velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-editor: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/editor/*.test.mjs
