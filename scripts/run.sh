#!/usr/bin/env bash
# Serves the built front end on localhost and prints its address.
set -euo pipefail
cd "$(dirname "$0")/../ui"
exec npx vite preview --host 127.0.0.1 --port "${PORT:-4173}" --strictPort
