// The manifest `core`, which only gathers the core facilities' default groups, and the eight
// core facility manifests that the naming rule makes in full.
#include <array>
#include <string_view>

#include "context/acl/catalogue/manifest_builders.hpp"
#include "context/acl/catalogue/naming_rule.hpp"
#include "context/acl/catalogue/permission_catalogue.hpp"

namespace vyr::context {

// Members are qualified because expansion resolves each one starting from `core`:
// `core:path:default` splits into `core:path` and `default` and so reaches the other manifest. A
// bare `default` would find this same group again and never finish expanding. `permissions` and
// `groups` are left unfilled, so `default` is the one name this manifest is there to answer.
PermissionManifest build_core_manifest() {
  PermissionManifest manifest;
  manifest.default_group = make_default_group({
      "core:path:default",
      "core:event:default",
      "core:window:default",
      "core:webview:default",
      "core:app:default",
      "core:image:default",
      "core:resources:default",
      "core:menu:default",
      "core:tray:default",
  });
  return manifest;
}

// The default group takes seven of the fourteen commands: both version queries, the name,
// identifier and bundle type, and the two listener commands. Hiding and showing the app, the
// window icon, the data store commands, the theme and dock visibility stay outside it and have to
// be named separately.
PermissionManifest build_core_app_manifest() {
  // The size must match the list: an extra name fails to compile, while a dropped one leaves an
  // empty `string_view` at the end that the builder would receive as a command. The same holds for
  // the other arrays here.
  static constexpr std::array<std::string_view, 14> commands{
      "app_hide",
      "app_show",
      "bundle_type",
      "default_window_icon",
      "fetch_data_store_identifiers",
      "identifier",
      "name",
      "register_listener",
      "remove_data_store",
      "remove_listener",
      "set_app_theme",
      "set_dock_visibility",
      kShellVersionCommand,
      "version",
  };
  // `kShellVersionCommand` feeds both lists, with `allow_identifier` deriving the permission name,
  // so a changed constant keeps them in step. The other names are typed out, and one that matches
  // no permission would be skipped in expansion without an error.
  return build_rule_manifest(commands, {
                                           "allow-version",
                                           "allow-name",
                                           allow_identifier(kShellVersionCommand),
                                           "allow-identifier",
                                           "allow-bundle-type",
                                           "allow-register-listener",
                                           "allow-remove-listener",
                                       });
}

// All four commands are in the default group. The names pair up by turning underscores into
// hyphens after `allow-`, so `emit_to` goes with `allow-emit-to`; a new command needs an entry in
// both lists to be part of the default.
PermissionManifest build_core_event_manifest() {
  static constexpr std::array<std::string_view, 4> commands{"emit", "emit_to", "listen", "unlisten"};
  return build_rule_manifest(commands, {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"});
}

// All five commands are in the default group, though in a different order from the array.
// Expansion follows the group's member order, not the array's, so keep the two lists apart when
// sorting either.
PermissionManifest build_core_image_manifest() {
  static constexpr std::array<std::string_view, 5> commands{"from_bytes", "from_path", "new", "rgba", "size"};
  return build_rule_manifest(commands,
                             {"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"});
}

// All 22 commands are in the default group, so a command added to the array alone would end that
// match. `set_as_window_menu` and `set_as_windows_menu_for_nsapp` are separate commands with
// separate permissions, easy to mix up when editing.
PermissionManifest build_core_menu_manifest() {
  static constexpr std::array<std::string_view, 22> commands{
      "append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text",
  };
  return build_rule_manifest(commands, {
                                           "allow-new",
                                           "allow-append",
                                           "allow-prepend",
                                           "allow-insert",
                                           "allow-remove",
                                           "allow-remove-at",
                                           "allow-items",
                                           "allow-get",
                                           "allow-popup",
                                           "allow-create-default",
                                           "allow-set-as-app-menu",
                                           "allow-set-as-window-menu",
                                           "allow-text",
                                           "allow-set-text",
                                           "allow-is-enabled",
                                           "allow-set-enabled",
                                           "allow-set-accelerator",
                                           "allow-set-as-windows-menu-for-nsapp",
                                           "allow-set-as-help-menu-for-nsapp",
                                           "allow-is-checked",
                                           "allow-set-checked",
                                           "allow-set-icon",
                                       });
}

// The default group covers all eight commands. `resolve` and `resolve_directory` both need their
// own entry, because lookup matches whole identifiers and `allow-resolve` does not stand for the
// longer name.
PermissionManifest build_core_path_manifest() {
  static constexpr std::array<std::string_view, 8> commands{
      "basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory",
  };
  return build_rule_manifest(commands, {
                                           "allow-resolve-directory",
                                           "allow-resolve",
                                           "allow-normalize",
                                           "allow-join",
                                           "allow-dirname",
                                           "allow-extname",
                                           "allow-basename",
                                           "allow-is-absolute",
                                       });
}

// The single command is also the whole default group.
PermissionManifest build_core_resources_manifest() {
  static constexpr std::array<std::string_view, 1> commands{"close"};
  return build_rule_manifest(commands, {"allow-close"});
}

// All eleven commands are in the default group, those that remove or change a tray icon included.
// `allow-set-icon` does not bring in `allow-set-icon-as-template`, so both are listed.
PermissionManifest build_core_tray_manifest() {
  static constexpr std::array<std::string_view, 11> commands{
      "get_by_id",
      "new",
      "remove_by_id",
      "set_icon",
      "set_icon_as_template",
      "set_menu",
      "set_show_menu_on_left_click",
      "set_temp_dir_path",
      "set_title",
      "set_tooltip",
      "set_visible",
  };
  return build_rule_manifest(commands, {
                                           "allow-new",
                                           "allow-get-by-id",
                                           "allow-remove-by-id",
                                           "allow-set-icon",
                                           "allow-set-menu",
                                           "allow-set-tooltip",
                                           "allow-set-title",
                                           "allow-set-visible",
                                           "allow-set-temp-dir-path",
                                           "allow-set-icon-as-template",
                                           "allow-set-show-menu-on-left-click",
                                       });
}

// Only four of the eighteen commands are in the default group, unlike the event, image, menu,
// path, resources and tray manifests, which include all of theirs. The other fourteen, among them
// creating, closing, reparenting and clearing browsing data, have to be allowed by name.
PermissionManifest build_core_webview_manifest() {
  static constexpr std::array<std::string_view, 18> commands{
      "clear_all_browsing_data",
      "create_webview",
      "create_webview_window",
      "get_all_webviews",
      "internal_toggle_devtools",
      "print",
      "reparent",
      "set_webview_auto_resize",
      "set_webview_background_color",
      "set_webview_focus",
      "set_webview_position",
      "set_webview_size",
      "set_webview_zoom",
      "webview_close",
      "webview_hide",
      "webview_position",
      "webview_show",
      "webview_size",
  };
  // The position and size entries here are for `webview_position` and `webview_size`; the setters
  // `set_webview_position` and `set_webview_size` are different commands and are left out.
  return build_rule_manifest(commands, {
                                           "allow-get-all-webviews",
                                           "allow-webview-position",
                                           "allow-webview-size",
                                           "allow-internal-toggle-devtools",
                                       });
}

}  // namespace vyr::context
