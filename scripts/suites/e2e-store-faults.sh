#!/usr/bin/env bash
# End-to-end tests of the record store under faults injected in the real shell. The data folder (a tmpfs of its
# own) filling up while the app runs, with nothing and with 256 KiB left, and filling during a whole write: what is
# typed is never called saved before it is, a quit asks first, and every word is kept once there is room; inbox
# items that waited meanwhile are taken as soon as the store saves again. A start that cannot read the backup file
# of a store kept in that file alone, with items in the assistant's inbox (none is lost). A kill -9 just after the
# journal took a word, WebKit's local storage put back from an earlier copy, a journal line cut short: every word the
# data folder held comes back. A restored folder with links in place of its files, and a journal that is a
# directory or a FIFO: no file is written through a link, and the records show and save.
# Large stores under faults: e2e-store-faults-large. Apart from e2e-store, whose time it would double.
# Run alone with: bash scripts/suites/e2e-store-faults.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-store-faults velora-crm-automation
command -v xdotool >/dev/null || { echo "e2e-store-faults: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
e2e_exec_headless tests/e2e/store-faults/*.test.mjs
