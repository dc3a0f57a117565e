#!/bin/sh
# Builds the native tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a tree of
# their own inside the build in $1 (which has built the front end already), and runs them on a
# virtual display of their own, as the normal ones run: real windows, web views and dialogs too.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
tree="$build/sanitized"

# No -Werror here: GCC's flow warnings misfire on instrumented code; the main build holds them.
set -- -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DVYR_SANITIZE=ON -DVYR_WERROR=OFF \
  -DVYR_WEB_BUILT_IN="$build"
if command -v ccache >/dev/null 2>&1; then
  set -- "$@" -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake -S "$root" -B "$tree" "$@" >/dev/null
cmake --build "$tree" -j "$(nproc)" --target vyr_sanitized_tests

export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 GTK_A11Y=none WEBKIT_DISABLE_DMABUF_RENDERER=1
export GSETTINGS_BACKEND=memory
# Whole allocation stacks (the system libraries keep no frame pointers): leak reports name our
# frames, and the suppressions of leaks inside system libraries match by name.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0:fast_unwind_on_malloc=0
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
# GLib's slice allocator would hide a leaked widget inside its own blocks; freed GLib memory is
# cleared so that it holds no stale pointers that would hide a leak.
export G_SLICE=always-malloc G_DEBUG=gc-friendly
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# A fault can also show as a hang (a freed lock): such a test fails after the time limit.
exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" \
  ctest --test-dir "$tree" -L sanitized --output-on-failure --timeout 300 -j "$(nproc)"
