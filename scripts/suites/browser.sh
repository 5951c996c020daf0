#!/usr/bin/env bash
# Browser tests: the built front end (dist/) in Debian's Chromium, driven by playwright-core. Screenshots land in
# the system temp folder under velora-browser-screens/.
set -euo pipefail
cd "$(dirname "$0")/../../ui"
if [ ! -f ../dist/index.html ]; then
  npm run --silent build
fi
if [ ! -x /usr/bin/chromium ]; then
  echo "browser: /usr/bin/chromium is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
exec node --test --test-reporter=spec browser-tests/*.test.mjs
