#!/usr/bin/env bash
# End-to-end tests of the record store in the real shell: local storage filled to WebKit's quota (also on a machine
# whose every core is busy), a damaged backup file set aside, and a restored file with repeated ids that keeps every
# record while the open note shows the restored body. With a full quota edits go to the backup file, a start that
# cannot read it saves nothing, and the next start loses nothing. A backup text sent in parts never splits a
# character. Injected faults: e2e-store-faults; large stores: e2e-store-large.
# Run alone with: bash scripts/suites/e2e-store.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-store velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-store: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/store/*.test.mjs
