#!/bin/sh
# Whole-program benchmarks: bench/src/run.sh <build-dir> (build target vyr-bench-app first).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 GTK_A11Y=none WEBKIT_DISABLE_DMABUF_RENDERER=1
exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node "$here/app_bench.mjs" "$build"
