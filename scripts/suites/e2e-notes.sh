#!/usr/bin/env bash
# Note reminders end to end: the real shell under a virtual display and a private session bus, where a small
# stand-in for the desktop's notification service records the notices it is asked to show. Run alone (after
# make build) with: bash scripts/suites/e2e-notes.sh
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-notes velora-crm-automation
helper_dir=$(realpath -m "$BUILD_DIR/e2e-notes")
mkdir -p "$helper_dir"
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -o "$helper_dir/notify_daemon" tests/e2e/notes/notify_daemon.cpp $(pkg-config --cflags --libs gio-2.0)
export NOTIFY_DAEMON=$helper_dir/notify_daemon
e2e_exec_headless tests/e2e/notes/*.test.mjs
