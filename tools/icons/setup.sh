#!/usr/bin/env bash
# Installs the Material icon set the build picks the client's icons from. Each locked version
# is installed once per user (in the cache folder) and every checkout links to it, so a fresh
# clone does not unpack forty megabytes of icons again.
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v npm >/dev/null; then
  echo "setup: npm is missing; install the Debian packages nodejs and npm" >&2
  exit 1
fi
locked=$(node -p "require('./package-lock.json').packages['node_modules/@material-design-icons/svg'].version")
installed() {
  [[ -f "$1/@material-design-icons/svg/package.json" ]] &&
    [[ "$(node -p "require('$1/@material-design-icons/svg/package.json').version")" == "$locked" ]]
}
# A checkout with its own installation of the locked version keeps it.
if [[ -d node_modules && ! -L node_modules ]] && installed "$PWD/node_modules"; then
  exit 0
fi
shared="${XDG_CACHE_HOME:-$HOME/.cache}/zelpo/icons-$(sha256sum package-lock.json | cut -c1-16)"
if ! installed "$shared/node_modules"; then
  rm -rf "$shared.partial"
  mkdir -p "$shared.partial"
  cp package.json package-lock.json "$shared.partial/"
  (cd "$shared.partial" && npm ci --no-audit --no-fund)
  rm -rf "$shared"
  mv "$shared.partial" "$shared"
fi
rm -rf node_modules
ln -s "$shared/node_modules" node_modules
