#!/bin/sh
# Builds the web front end into the folder $1, printing only what needs a look: SvelteKit's
# progress lines go to stdout, which is dropped; warnings and errors go to stderr.
# Every build of this source tree shares SvelteKit's working folder web/.svelte-kit (the one
# web/tsconfig.json extends), so builds take turns under a lock.
set -eu
web=$(cd "$(dirname "$0")/../web" && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
cd "$web"
mkdir -p .svelte-kit
exec flock .svelte-kit/build.lock sh -ec '
  node_modules/.bin/svelte-kit sync
  VYR_WEB_OUT="$1" node_modules/.bin/vite build --logLevel warn >/dev/null
' build-web "$out"
