#!/usr/bin/env bash
# Installs the Material icon set the build picks the client's icons from.
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v npm >/dev/null; then
  echo "setup: npm is missing; install the Debian packages nodejs and npm" >&2
  exit 1
fi
# npm ci wipes and reinstalls; skip it while the locked version is already in place.
pkg=node_modules/@material-design-icons/svg/package.json
locked=$(node -p "require('./package-lock.json').packages['node_modules/@material-design-icons/svg'].version")
if [[ -f "$pkg" ]] && [[ "$(node -p "require('./$pkg').version")" == "$locked" ]]; then
  exit 0
fi
npm ci --no-audit --no-fund
