#pragma once
// Decides which bridge commands a caller may run and holds the scopes facilities apply.
// The shell keeps one authority behind a mutex of its own and holds it only for
// `find_grants` and the reading of `app_commands_checked`.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "context/acl/catalogue/permission_catalogue.hpp"
#include "context/acl/resolved_access.hpp"


namespace vyr::context {

// Where the calling page comes from.
struct Origin {
  enum class Kind { local, remote };
  Kind kind = Kind::local;
  std::string url;  // remote only

  static Origin local() { return {}; }
  static Origin remote(std::string page_url) { return {Kind::remote, std::move(page_url)}; }
};

// A facility's scope objects turned into its own entry type.
template <class Entry>
struct TypedScope {
  std::vector<Entry> allow;
  std::vector<Entry> deny;
};

class AccessAuthority {
 public:
  AccessAuthority(PermissionCatalogue catalogue, ResolvedAccess access);
  const PermissionCatalogue& catalogue() const noexcept { return catalogue_; }
  AccessAuthority(AccessAuthority&&) noexcept;
  AccessAuthority& operator=(AccessAuthority&&) noexcept;
  ~AccessAuthority();

  // The key's grants that match the caller, in stored order; nothing when the key is denied,
  // not granted, or no grant matches.
  std::optional<std::vector<CommandGrant>> find_grants(std::string_view command_key,
                                                       std::string_view window_label,
                                                       std::string_view webview_label,
                                                       const Origin& origin) const;

  bool app_commands_checked() const noexcept { return app_commands_checked_; }

  const std::map<std::string, std::vector<CommandGrant>, std::less<>>& allowed() const noexcept {
    return allowed_;
  }
  const std::map<std::string, std::vector<CommandGrant>, std::less<>>& denied() const noexcept {
    return denied_;
  }
  // Raw scope objects; nullptr when the facility has none.
  const PluginScope* plugin_scope(std::string_view facility) const noexcept;
  const CommandScope* command_scope(std::uint64_t id) const noexcept;

  // The facility's plugin-wide scope in its typed form, converted on first use and kept.
  // `convert` gives nothing for a scope object the facility does not understand (it is skipped).
  template <class Entry>
  std::shared_ptr<const TypedScope<Entry>> typed_plugin_scope(
      std::string_view facility,
      const std::function<std::optional<Entry>(const ScopeValue&)>& convert) const {
    return std::static_pointer_cast<const TypedScope<Entry>>(cached_scope(
        facility, std::nullopt, typeid(Entry),
        [&](const ScopeLists& lists) { return make_typed<Entry>(lists, convert); }));
  }

  // A command scope in typed form, cached per id like the plugin-wide scopes.
  template <class Entry>
  std::shared_ptr<const TypedScope<Entry>> typed_command_scope(
      std::uint64_t id,
      const std::function<std::optional<Entry>(const ScopeValue&)>& convert) const {
    return std::static_pointer_cast<const TypedScope<Entry>>(cached_scope(
        {}, id, typeid(Entry),
        [&](const ScopeLists& lists) { return make_typed<Entry>(lists, convert); }));
  }

 private:
  template <class Entry>
  static std::shared_ptr<const void> make_typed(
      const ScopeLists& lists,
      const std::function<std::optional<Entry>(const ScopeValue&)>& convert) {
    auto typed = std::make_shared<TypedScope<Entry>>();
    for (const auto& value : lists.allow) {
      if (auto entry = convert(value)) typed->allow.push_back(std::move(*entry));
    }
    for (const auto& value : lists.deny) {
      if (auto entry = convert(value)) typed->deny.push_back(std::move(*entry));
    }
    return typed;
  }

  std::shared_ptr<const void> cached_scope(
      std::string_view facility, std::optional<std::uint64_t> command_scope_id,
      std::type_index type,
      const std::function<std::shared_ptr<const void>(const ScopeLists&)>& make) const;

  PermissionCatalogue catalogue_;
  std::map<std::string, std::vector<CommandGrant>, std::less<>> allowed_;
  std::map<std::string, std::vector<CommandGrant>, std::less<>> denied_;
  std::map<std::uint64_t, CommandScope> command_scopes_;
  std::map<std::string, PluginScope, std::less<>> plugin_scopes_;
  bool app_commands_checked_ = false;

  struct ScopeCache;
  std::unique_ptr<ScopeCache> cache_;
};

// The authority of this program: the catalogue and `build_resolved_access()`.
AccessAuthority build_access_authority();

}  // namespace vyr::context
