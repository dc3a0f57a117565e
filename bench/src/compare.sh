#!/bin/sh
# The program against Chromium and a bare WebKitGTK window: bench/src/compare.sh <build-dir>.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 GTK_A11Y=none
unset WEBKIT_DISABLE_DMABUF_RENDERER
exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node "$here/compare.mjs" "$build"
