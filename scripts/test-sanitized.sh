#!/bin/sh
# Builds the native unit tests that need no display under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a tree of their own inside the build in $1 (which has built the
# front end already), and runs them.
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

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# A fault can also show as a hang (a freed lock): such a test fails after the time limit.
exec ctest --test-dir "$tree" -L sanitized --output-on-failure --timeout 300 -j "$(nproc)"
