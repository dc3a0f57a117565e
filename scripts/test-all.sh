#!/bin/sh
# Runs every test suite against the build in $1: CTest (C++ units, updater against a local HTTPS
# server, end-to-end tests of the real binary), the C++ units again under the sanitizers, Vitest,
# and the Chromium page tests.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)

# No session bus: keeps GLib from starting dbus and accessibility daemons that outlive the tests.
export DBUS_SESSION_BUS_ADDRESS=disabled:
export NO_AT_BRIDGE=1
export GTK_A11Y=none
export WEBKIT_DISABLE_DMABUF_RENDERER=1

status=0
run() {
  echo "==> $*"
  if ! "$@"; then status=1; echo "FAILED: $*"; fi
}

# One virtual display for the whole CTest run, so tests of native dialogs run instead of skipping.
export GSETTINGS_BACKEND=memory
run xvfb-run -a -s "-screen 0 1600x1000x24" ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# The native unit tests that need no display again, under AddressSanitizer and UBSan.
run "$root/scripts/test-sanitized.sh" "$build"
cd "$root/web"
run ./node_modules/.bin/vitest run
if [ -f e2e/playwright.config.ts ]; then
  # A free port of the moment, unless one is given: 4173 is also the default of `vite preview`.
  if [ -z "${VYR_PAGE_PORT:-}" ]; then
    VYR_PAGE_PORT=$(node -e "const s = require('net').createServer(); s.listen(0, '127.0.0.1', () => { console.log(s.address().port); s.close(); });")
    export VYR_PAGE_PORT
  fi
  run ./node_modules/.bin/playwright test -c e2e/playwright.config.ts
fi
if [ -x "$root/e2e/run.sh" ]; then
  run "$root/e2e/run.sh" "$build"
fi
exit $status
