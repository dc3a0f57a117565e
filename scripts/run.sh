#!/bin/sh
# Starts the built program; without a display it runs on a virtual one (Xvfb).
set -eu
build=${1:-build}
bin="$build/vyr-studio"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
echo "no display found: starting VYR Studio on a virtual X display (xvfb-run)" >&2
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$bin"
