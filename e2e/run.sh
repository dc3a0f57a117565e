#!/bin/sh
# End-to-end tests of the real program: e2e/run.sh <build-dir>. Each test file starts the
# program under WebKitWebDriver on a virtual X display, in a private HOME.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)

export VYR_BINARY="$build/vyr-studio"
if [ ! -x "$VYR_BINARY" ]; then
  echo "e2e: $VYR_BINARY is missing; build the program first" >&2
  exit 1
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vyr-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM
export VYR_E2E_TMP="$tmp"
# Nothing may reach the user's own folders, even code the harness does not sandbox itself.
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
export XDG_STATE_HOME="$tmp/state"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 GTK_A11Y=none WEBKIT_DISABLE_DMABUF_RENDERER=1

set -- "$here"/*.test.mjs
# Always a virtual display of our own, never the user's desktop; one file at a time, since the
# files share that display and focus is display-wide; a file that hangs fails after 5 minutes.
# Not exec: the trap above must still remove the folder.
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test --test-concurrency=1 --test-timeout=300000 "$@"
