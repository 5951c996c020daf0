#!/usr/bin/env bash
# Signs a release build for the updater: sign-update.sh EXECUTABLE VERSION SECRET_KEY
# Writes EXECUTABLE.minisig; the feed's "signature" is its Base64 text. The trusted comment names the version,
# and the app installs a download only when that version is the one its feed offers.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 EXECUTABLE VERSION SECRET_KEY" >&2
  exit 2
fi
file=$1 version=$2 key=$3
minisign -S -s "$key" -m "$file" -x "$file.minisig" -t "version:$version file:$(basename "$file")"
