#!/usr/bin/env bash
# End-to-end tests of large stores kept in the backup file alone, in the real shell: 12,000 notes unlocked and typed
# into at once (the first-run content never shows, the text is kept), and a store past local storage's quota
# killed with everything it runs at random moments after typing (every word kept, no start says a save failed).
# Apart from e2e-store, since each takes minutes.
# Run alone with: bash scripts/suites/e2e-store-large.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-store-large velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-store-large: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/store-large/*.test.mjs
