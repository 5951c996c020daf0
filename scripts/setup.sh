#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian 12 machine; does nothing when all is present.
# Usage: scripts/setup.sh [system|npm|all]   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-all}

system_packages=(
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libdbusmenu-glib-dev
  nlohmann-json3-dev libsimdjson-dev libicu-dev libbrotli-dev libsodium-dev
  libcurl4-openssl-dev libpng-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth dbus dbus-x11 webkit2gtk-driver at-spi2-core xdotool libxtst-dev xclip
  poppler-utils imagemagick
  locales libc-l10n
  minisign openssl ca-certificates
  chromium
  nodejs npm
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_system() {
  local missing=()
  for p in "${system_packages[@]}"; do
    # node may come from outside Debian (a newer build is already on PATH): keep it.
    if [ "$p" = nodejs ] || [ "$p" = npm ]; then
      command -v "${p/nodejs/node}" >/dev/null 2>&1 && continue
    fi
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# The app speaks Turkish and follows the desktop's locale where it has one: the tests need tr_TR.UTF-8 built, as a
# Turkish desktop has it.
install_locales() {
  locale -a 2>/dev/null | grep -qix 'tr_TR.utf8' && return
  echo "setup: generating the tr_TR.UTF-8 locale"
  if grep -q '^# *tr_TR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    as_root sed -i 's/^# *\(tr_TR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^tr_TR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'tr_TR.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen
}

install_npm() {
  # Reinstall only when the lockfile changed since the last install.
  local stamp=ui/node_modules/.lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s ui/package-lock.json "$stamp"; then
    (cd ui && npm ci --no-audit --no-fund)
    cp ui/package-lock.json "$stamp"
  fi
}

case "$what" in
  system) install_system; install_locales ;;
  npm) install_npm ;;
  all) install_system; install_locales; install_npm ;;
  *) echo "usage: $0 [system|npm|all]" >&2; exit 2 ;;
esac
