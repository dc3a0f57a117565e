#!/bin/sh
# Runs every benchmark against the build in $1 and prints their figures (nothing here is a test).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 GTK_A11Y=none WEBKIT_DISABLE_DMABUF_RENDERER=1

echo "== context: build, grants, call decision, path check, asset fetch"
"$build/bench/context/vyr_context_bench"
echo "== bridge message reading and dispatch"
"$build/bench/shell/vyr_shell_dispatch_bench"
echo "== one emit past many listeners it does not reach"
"$build/bench/shell/vyr_event_emit_bench"
echo "== reading a large document"
"$build/bench/shell/vyr_fs_read_bench"
echo "== loading hostile window-state files"
"$build/bench/shell/vyr_window_state_load_bench"
echo "== update package verification (50 MiB)"
"$build/vyr-bench-updater-verify"
echo "== bridge round trip in a real window"
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "$build/bench/shell/vyr_bridge_roundtrip" "$root/bench/shell/roundtrip_page.html"
echo "== whole program: round trip, event burst, start-up, memory"
"$root/bench/src/run.sh" "$build"

# Page benchmarks: large diagrams, trigger -> painted, against Chromium and plain bpmn-js, in
# the default environment and with the DMABUF renderer off.
echo "== diagram paint and growth, default environment (our page vs Chromium, vs plain bpmn-js)"
env -u WEBKIT_DISABLE_DMABUF_RENDERER xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node "$root/bench/web/paintBench.mjs" "$build"
echo "== diagram paint and growth, WEBKIT_DISABLE_DMABUF_RENDERER=1"
WEBKIT_DISABLE_DMABUF_RENDERER=1 xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node "$root/bench/web/paintBench.mjs" "$build"

echo "== diagram import: our modules against plain bpmn-js"
node "$root/bench/web/importBench.mjs"

# -- the program against its peers on the same page (Chromium app mode, bare WebKitGTK), per
#    round and in both environments; then the main process's memory after 30 windows.
#    The peers' rows are ratios of the same run; VYR_BENCH_ROUNDS sets the rounds.
echo "== start-up, memory, idle and bridge against Chromium and bare WebKitGTK"
"$root/bench/src/compare.sh" "$build"
echo "== main-process memory after 30 windows opened and closed"
"$root/bench/src/windows.sh" "$build"
echo "== main-process memory per window opened, used (1-2 MB document, shapes, typing, save) and closed"
"$root/bench/src/used_windows.sh" "$build"
