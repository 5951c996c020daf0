#!/usr/bin/env bash
# End-to-end test of the note export inside the real shell: the context menu's Markdown and HTML items, the native
# save dialog (driven through the display server with xdotool) and the files written.
# Run alone with: bash scripts/suites/e2e-notes-export.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-notes-export velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-notes-export: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/notes-export/*.test.mjs
