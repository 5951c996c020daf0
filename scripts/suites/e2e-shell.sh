#!/usr/bin/env bash
# End-to-end tests of the desktop shell: the real executables under a virtual display and a private session bus.
# Run alone with: bash scripts/suites/e2e-shell.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-shell velora-crm velora-crm-automation
e2e_exec_headless tests/e2e/*.test.mjs
