/*
 * Assembles the whole permission catalogue by calling each manifest builder once and filing its
 * result under a fixed key. The builders take no input and share nothing here, so the keys written
 * in this function are the one link between a manifest and its facility. A changed key changes the
 * name by which that manifest is found.
 */
#include "context/acl/catalogue/permission_catalogue.hpp"

#include "context/acl/catalogue/catalogue_insert.hpp"
#include "context/acl/catalogue/manifest_builders.hpp"

namespace vyr::context {

PermissionCatalogue build_permission_catalogue() {
  PermissionCatalogue catalogue;
  // Key order, which is also the insertion order.
  insert_manifest(catalogue, "core", build_core_manifest());
  // Byte order puts a prefix first, so "core" precedes "core:app"; likewise "core:webview"
  // precedes "core:window" because "e" sorts before "i".
  insert_manifest(catalogue, "core:app", build_core_app_manifest());
  insert_manifest(catalogue, "core:event", build_core_event_manifest());
  insert_manifest(catalogue, "core:image", build_core_image_manifest());
  insert_manifest(catalogue, "core:menu", build_core_menu_manifest());
  insert_manifest(catalogue, "core:path", build_core_path_manifest());
  insert_manifest(catalogue, "core:resources", build_core_resources_manifest());
  insert_manifest(catalogue, "core:tray", build_core_tray_manifest());
  insert_manifest(catalogue, "core:webview", build_core_webview_manifest());
  insert_manifest(catalogue, "core:window", build_core_window_manifest());
  insert_manifest(catalogue, "deep-link", build_deep_link_manifest());
  insert_manifest(catalogue, "dialog", build_dialog_manifest());
  insert_manifest(catalogue, "fs", build_fs_manifest());
  insert_manifest(catalogue, "opener", build_opener_manifest());
  insert_manifest(catalogue, "process", build_process_manifest());
  insert_manifest(catalogue, "updater", build_updater_manifest());
  insert_manifest(catalogue, "window-state", build_window_state_manifest());
  return catalogue;
}

}  // namespace vyr::context
