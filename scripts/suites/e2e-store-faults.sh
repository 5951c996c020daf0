#!/usr/bin/env bash
# End-to-end tests of the record store under faults injected in the real shell: the data folder (a tmpfs of its
# own) filling up while the app runs, with nothing and with 256 KiB left (what is typed is never called saved before
# it is, a quit asks first, and every word is kept once there is room); and a start that cannot read the backup file
# of a store kept in that file alone, with items waiting in the assistant's inbox (none is lost).
# Apart from e2e-store, whose time it would double.
# Run alone with: bash scripts/suites/e2e-store-faults.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-store-faults velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-store-faults: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/store-faults/*.test.mjs
