#!/bin/sh
# Runs `npm ci` in the given folder unless node_modules already matches the lockfile.
set -eu
cd "$1"
if [ -f node_modules/.package-lock.json ] && [ node_modules/.package-lock.json -nt package-lock.json ]; then
  exit 0
fi
npm ci --no-audit --no-fund
