#!/usr/bin/env bash
# Window main and the menu-bar icon, end to end: the real executables under a virtual display and a private
# session bus, with a small X helper that sends the window's close request. Run alone (after make build) with:
# bash scripts/suites/e2e-tray.sh
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-tray velora-crm velora-crm-automation
helper_dir=$(realpath -m "$BUILD_DIR/e2e-tray")
mkdir -p "$helper_dir"
g++ -std=c++20 -O1 -o "$helper_dir/x_window" tests/e2e/tray/x_window.cpp -lX11
export X_WINDOW=$helper_dir/x_window
e2e_exec_headless tests/e2e/tray/*.test.mjs
