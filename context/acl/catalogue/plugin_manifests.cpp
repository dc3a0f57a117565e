// The manifests of the plugins the program adds to the shell, file system apart. All follow the
// naming rule; the opener adds the URL schemes links may be opened with.
#include <array>
#include <string_view>

#include "context/acl/catalogue/manifest_builders.hpp"
#include "context/acl/catalogue/naming_rule.hpp"

namespace vyr::context {

PermissionManifest build_deep_link_manifest() {
  static constexpr std::array<std::string_view, 4> commands{"get_current", "is_registered", "register", "unregister"};
  // Only reading the current link is in the default group; the other three commands have
  // permissions that must be granted by name.
  return build_rule_manifest(commands, {"allow-get-current"});
}

PermissionManifest build_dialog_manifest() {
  static constexpr std::array<std::string_view, 5> commands{"ask", "confirm", "message", "open", "save"};
  // The member order differs from the command order, with save before open. Group members are
  // compared as a sequence, so sorting them would make the manifest unequal to its present form.
  return build_rule_manifest(commands, {"allow-ask", "allow-confirm", "allow-message", "allow-save", "allow-open"});
}

PermissionManifest build_opener_manifest() {
  static constexpr std::array<std::string_view, 3> commands{"open_path", "open_url", "reveal_item_in_dir"};
  // The default group already names allow-default-urls, which the rule does not produce because no
  // command has that name. The entry inserted below gives that member its target. open_path gets
  // its two permissions but stays out of the default.
  PermissionManifest manifest =
      build_rule_manifest(commands, {"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"});

  // This entry lists no command and only contributes URL patterns, so it is of use beside a
  // permission that allows one, such as allow-open-url.
  PermissionEntry default_urls = named_permission("allow-default-urls");
  default_urls.scope_allow = std::vector<ScopeValue>{};
  for (const char* pattern : {"mailto:*", "tel:*", "http://*", "https://*"}) {
    default_urls.scope_allow->push_back(ScopeValue::object({{"url", pattern}}));
  }
  insert_permission_entry(manifest.permissions, std::move(default_urls));
  return manifest;
}

PermissionManifest build_process_manifest() {
  static constexpr std::array<std::string_view, 2> commands{"exit", "restart"};
  return build_rule_manifest(commands, {"allow-exit", "allow-restart"});
}

PermissionManifest build_updater_manifest() {
  static constexpr std::array<std::string_view, 4> commands{"check", "download", "download_and_install", "install"};
  // Here too the stored order is not the command order: allow-install comes before
  // allow-download-and-install.
  return build_rule_manifest(commands,
                             {"allow-check", "allow-download", "allow-install", "allow-download-and-install"});
}

PermissionManifest build_window_state_manifest() {
  static constexpr std::array<std::string_view, 3> commands{"filename", "restore_state", "save_window_state"};
  return build_rule_manifest(commands, {"allow-filename", "allow-restore-state", "allow-save-window-state"});
}

}  // namespace vyr::context
