#!/usr/bin/env bash
# The domain subsystem end to end in the real shell: the menu-bar tooltip over D-Bus, the printed report as a
# PDF (poppler-utils reads it) and the print dialog over the window (ImageMagick's import takes the display).
# Run alone with: bash scripts/suites/e2e-domains.sh   (after make build)
source "$(dirname "$0")/../e2e-env.sh"
e2e_require_built e2e-domains velora-crm-automation
for tool in xdotool pdftotext import; do
  command -v "$tool" >/dev/null || { echo "e2e-domains: $tool is missing: run scripts/setup.sh" >&2; exit 1; }
done
e2e_exec_headless tests/e2e/domains/*.test.mjs
