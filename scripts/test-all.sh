#!/bin/sh
# Runs every test suite against the build in $1: CTest (C++ units, updater against a local HTTPS
# server, end-to-end tests of the real binary), the C++ units again under the sanitizers, the type
# check of the page, Vitest, the Chromium page tests and the tests of the real program. Ends on
# one line with each suite's counts and the overall result.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)

# No session bus: keeps GLib from starting dbus and accessibility daemons that outlive the tests.
export DBUS_SESSION_BUS_ADDRESS=disabled:
export NO_AT_BRIDGE=1
export GTK_A11Y=none
export WEBKIT_DISABLE_DMABUF_RENDERER=1

logs=$(mktemp -d "${TMPDIR:-/tmp}/vyr-test-all.XXXXXX")
trap 'rm -rf "$logs"' EXIT
trap 'exit 130' INT TERM
status=0
summary=""

# suite NAME COUNTER COMMAND...: runs the command with its output shown and kept; COUNTER reads
# the runner's totals from that output ("12 passed, 0 failed"). A suite that stops before its
# runner prints them shows "no totals"; its exit status fails the run either way.
suite() {
  name=$1 counter=$2
  shift 2
  log="$logs/$(echo "$name" | tr ' ' '-')"
  echo "==> $*"
  { rc=0; "$@" || rc=$?; echo "$rc" >"$log.status"; } 2>&1 | tee "$log"
  # Colours, if a runner was told to use them, would hide the figures from the counters.
  counts=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | "$counter")
  if [ "$(cat "$log.status")" != 0 ]; then
    status=1
    echo "FAILED: $name"
  fi
  summary="$summary${summary:+; }$name ${counts:-no totals}"
}

# "100% tests passed, 0 tests failed out of 123"
ctest_counts() {
  sed -n 's/.* tests passed, \([0-9]*\) tests* failed out of \([0-9]*\).*/\1 \2/p' | tail -n 1 |
    awk '{ print $2 - $1 " passed, " $1 " failed" }'
}
# "      Tests  2 failed | 429 passed (431)"
vitest_counts() {
  grep -E '^ +Tests +[0-9]' | tail -n 1 | awk '{
    for (i = 1; i < NF; i++) { if ($(i + 1) == "passed") p = $i; if ($(i + 1) == "failed") f = $i }
    print p + 0 " passed, " f + 0 " failed" }'
}
# The list reporter's closing block: "  152 passed (40.1s)", "  2 failed", "  1 flaky"
playwright_counts() {
  awk '$1 ~ /^[0-9]+$/ && ($2 == "passed" || $2 == "flaky") { p += $1; seen = 1 }
       $1 ~ /^[0-9]+$/ && ($2 == "failed" || $2 == "interrupted") { f += $1; seen = 1 }
       END { if (seen) print p + 0 " passed, " f + 0 " failed" }'
}
# node --test, as TAP ("# pass 12") or spec ("ℹ pass 12"); a cancelled test counts as failed.
node_test_counts() {
  awk '($1 == "#" || $1 == "ℹ") && $2 == "pass" { p = $3; seen = 1 }
       ($1 == "#" || $1 == "ℹ") && ($2 == "fail" || $2 == "cancelled") { f += $3 }
       END { if (seen) print p + 0 " passed, " f + 0 " failed" }'
}
# "svelte-check found 0 errors and 0 warnings"; a warning fails the check as an error does.
type_check_counts() {
  sed -n 's/^svelte-check found \([0-9]* errors*\) and \([0-9]* warnings*\).*/\1, \2/p' |
    tail -n 1
}

# One virtual display for the whole CTest run, so tests of native dialogs run instead of skipping.
# -noreset: Xvfb otherwise resets whenever its last client leaves and refuses a test that connects
# meanwhile (a display test then skips or fails at random).
export GSETTINGS_BACKEND=memory
suite native ctest_counts \
  xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# The native unit tests that need no display again, under AddressSanitizer and UBSan.
suite sanitized ctest_counts "$root/scripts/test-sanitized.sh" "$build"
cd "$root/web"
suite "type check" type_check_counts npm run --silent check
suite Vitest vitest_counts ./node_modules/.bin/vitest run
if [ -f e2e/playwright.config.ts ]; then
  # A free port of the moment, unless one is given: 4173 is also the default of `vite preview`.
  if [ -z "${VYR_PAGE_PORT:-}" ]; then
    VYR_PAGE_PORT=$(node -e "const s = require('net').createServer(); s.listen(0, '127.0.0.1', () => { console.log(s.address().port); s.close(); });")
    export VYR_PAGE_PORT
  fi
  suite page playwright_counts ./node_modules/.bin/playwright test -c e2e/playwright.config.ts
fi
if [ -x "$root/e2e/run.sh" ]; then
  # Into a pipe node's test runner reports in TAP; at a terminal keep the report it shows there.
  if [ -t 1 ]; then export NODE_OPTIONS="${NODE_OPTIONS:+$NODE_OPTIONS }--test-reporter=spec"; fi
  suite "real program" node_test_counts "$root/e2e/run.sh" "$build"
fi

if [ $status = 0 ]; then result="all passed"; else result="FAILED"; fi
echo "make test: $summary; $result"
exit $status
