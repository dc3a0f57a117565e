/*
 * Declares argument-free functions that each return one complete manifest by value. A manifest
 * does not carry its own key: build_permission_catalogue pairs the two, so a new builder also
 * needs an insertion there, under the right key, before its manifest appears in the catalogue.
 */
#pragma once
// One builder per manifest; build_permission_catalogue inserts them in key order.
#include "context/acl/catalogue/permission_manifest.hpp"

namespace vyr::context {

PermissionManifest build_core_manifest();
PermissionManifest build_core_app_manifest();
PermissionManifest build_core_event_manifest();
PermissionManifest build_core_image_manifest();
PermissionManifest build_core_menu_manifest();
PermissionManifest build_core_path_manifest();
PermissionManifest build_core_resources_manifest();
PermissionManifest build_core_tray_manifest();
PermissionManifest build_core_webview_manifest();
PermissionManifest build_core_window_manifest();
PermissionManifest build_deep_link_manifest();
PermissionManifest build_dialog_manifest();
PermissionManifest build_fs_manifest();
PermissionManifest build_opener_manifest();
PermissionManifest build_process_manifest();
PermissionManifest build_updater_manifest();
PermissionManifest build_window_state_manifest();

}  // namespace vyr::context
