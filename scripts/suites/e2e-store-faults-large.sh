#!/usr/bin/env bash
# End-to-end tests of large stores kept in the data folder alone, under the user's own pace: 150 s of typing
# without a 2 s pause at 3,000 notes (the journal file stays within its bound). Apart from e2e-store-faults, since
# it takes minutes.
# Run alone with: bash scripts/suites/e2e-store-faults-large.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-store-faults-large velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-store-faults-large: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/store-faults/large/*.test.mjs
