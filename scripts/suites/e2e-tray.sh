#!/usr/bin/env bash
# Window main and the menu-bar icon, end to end: the real executable under Xvfb on a private session bus.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}

helper_dir=$(realpath -m "$BUILD_DIR/e2e-tray")
mkdir -p "$helper_dir"
g++ -std=c++20 -O1 -o "$helper_dir/x_window" tests/e2e/tray/x_window.cpp -lX11 -lXtst

export VELORA_EXE=${VELORA_EXE:-$(realpath -m "$BUILD_DIR/velora-crm")}
export VELORA_AUTOMATION_EXE=${VELORA_AUTOMATION_EXE:-$(realpath -m "$BUILD_DIR/velora-crm-automation")}
export X_WINDOW=$helper_dir/x_window
# One instance at a time: every run owns the single-instance name on the bus.
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" \
  node --test --test-concurrency=1 --test-reporter=spec tests/e2e/tray/ 2>&1 | grep -v "Failed to set fd limit"
