#!/bin/sh
# Main-process memory per window opened, used and closed: bench/src/used_windows.sh <build-dir>.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 GTK_A11Y=none WEBKIT_DISABLE_DMABUF_RENDERER=1
exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node "$here/used_windows_bench.mjs" "$build"
