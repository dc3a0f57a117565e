# Builds the web front end (web/) with its committed lockfile and Vite.
# Output: VYR_WEB_BUILD_DIR (the static site) and the target vyr_web_build; the asset table is
# generated from that folder by tools/embed_assets.
# VYR_WEB_BUILT_IN names another build tree whose front-end build this one embeds as it is (the
# sanitizer tree inside the main one), so that the site is built once.
set(VYR_WEB_BUILT_IN "" CACHE PATH "A build tree whose web/build this tree embeds instead of building its own")
if(VYR_WEB_BUILT_IN)
  set(VYR_WEB_BUILD_DIR ${VYR_WEB_BUILT_IN}/web/build)
  set(VYR_WEB_STAMP ${VYR_WEB_BUILT_IN}/web/build.stamp)
  add_custom_target(vyr_web_build)
  return()
endif()

find_program(NPM_EXECUTABLE npm REQUIRED)

set(VYR_WEB_SOURCE_DIR ${CMAKE_SOURCE_DIR}/web)
set(VYR_WEB_BUILD_DIR ${CMAKE_BINARY_DIR}/web/build)
set(VYR_WEB_STAMP ${CMAKE_BINARY_DIR}/web/build.stamp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web)

file(GLOB_RECURSE VYR_WEB_INPUTS CONFIGURE_DEPENDS
  ${VYR_WEB_SOURCE_DIR}/src/*
  ${VYR_WEB_SOURCE_DIR}/static/*)
list(APPEND VYR_WEB_INPUTS
  ${VYR_WEB_SOURCE_DIR}/svelte.config.js
  ${VYR_WEB_SOURCE_DIR}/routePreload.js
  ${VYR_WEB_SOURCE_DIR}/vite.config.ts
  ${VYR_WEB_SOURCE_DIR}/tsconfig.json
  ${VYR_WEB_SOURCE_DIR}/package.json
  ${CMAKE_SOURCE_DIR}/scripts/build-web.sh)

# npm ci only when the lockfile changed since the last install.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/web/npm-ci.stamp
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/npm-ci-if-needed.sh ${VYR_WEB_SOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web/npm-ci.stamp
  DEPENDS ${VYR_WEB_SOURCE_DIR}/package-lock.json
  WORKING_DIRECTORY ${VYR_WEB_SOURCE_DIR}
  COMMENT "Installing the web front end's npm packages"
  VERBATIM)

add_custom_command(
  OUTPUT ${VYR_WEB_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VYR_WEB_BUILD_DIR}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-web.sh ${VYR_WEB_BUILD_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${VYR_WEB_STAMP}
  DEPENDS ${CMAKE_BINARY_DIR}/web/npm-ci.stamp ${VYR_WEB_INPUTS}
  WORKING_DIRECTORY ${VYR_WEB_SOURCE_DIR}
  COMMENT "Building the web front end"
  VERBATIM)

add_custom_target(vyr_web_build DEPENDS ${VYR_WEB_STAMP})
