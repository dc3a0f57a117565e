/*
 * Decides which grants a command call has and hands facilities their scopes in typed form. A call
 * is looked up by command key, with a denial checked before any grant, and the grants that fit its
 * origin and labels are returned. Raw scope lists are found by command scope id or by facility
 * name; cached_scope turns them into the caller's type once and shares the result. The lookup
 * tables are only read by these methods, while the scope cache changes behind its own mutex.
 */
#include "context/acl/access_authority.hpp"

#include <map>
#include <tuple>

namespace vyr::context {

// Typed scopes, filled on first use. Facilities call from worker threads, so the cache has a
// lock of its own besides the shell's lock around the authority.
struct AccessAuthority::ScopeCache {
  std::mutex mutex;
  std::map<std::tuple<std::string, std::optional<std::uint64_t>, std::type_index>,
           std::shared_ptr<const void>>
      entries;
};

AccessAuthority::AccessAuthority(PermissionCatalogue catalogue, ResolvedAccess access)
    : catalogue_(std::move(catalogue)),
      allowed_(std::move(access.allowed)),
      denied_(std::move(access.denied)),
      command_scopes_(std::move(access.command_scopes)),
      plugin_scopes_(std::move(access.plugin_scopes)),
      app_commands_checked_(access.app_commands_checked),
      cache_(std::make_unique<ScopeCache>()) {
}

// Defaulted here because destroying the unique_ptr needs the complete ScopeCache, which is defined
// in this file. The mutex itself cannot move, so the pointer to it does; a moved-from authority
// has no cache and must not be asked for a cached scope.
AccessAuthority::AccessAuthority(AccessAuthority&&) noexcept = default;
AccessAuthority& AccessAuthority::operator=(AccessAuthority&&) noexcept = default;
AccessAuthority::~AccessAuthority() = default;

namespace {

// A local context fits any local origin, whatever its URL. A remote one needs a remote origin
// whose URL matches the pattern.
bool context_fits(const ExecutionContext& context, const Origin& origin) {
  if (context.kind == ExecutionContext::Kind::local) return origin.kind == Origin::Kind::local;
  if (origin.kind != Origin::Kind::remote) return false;
  return LabelPattern(context.url_pattern).matches(origin.url);
}

bool any_matches(const std::vector<LabelPattern>& patterns, std::string_view label) {
  for (const auto& pattern : patterns) {
    if (pattern.matches(label)) return true;
  }
  return false;
}

}  // namespace

// Returns copies of the fitting grants, or nullopt, never an empty list. A denied key ends the
// search even if it is also allowed.
std::optional<std::vector<CommandGrant>> AccessAuthority::find_grants(
    std::string_view command_key, std::string_view window_label, std::string_view webview_label,
    const Origin& origin) const {
  if (denied_.find(command_key) != denied_.end()) return std::nullopt;
  auto it = allowed_.find(command_key);
  if (it == allowed_.end()) return std::nullopt;
  std::vector<CommandGrant> found;
  for (const auto& grant : it->second) {
    if (!context_fits(grant.context, origin)) continue;
    // Either label is enough: a grant that names only the window also covers a webview whose own
    // label matches nothing.
    if (any_matches(grant.webviews, webview_label) || any_matches(grant.windows, window_label)) {
      found.push_back(grant);
    }
  }
  if (found.empty()) return std::nullopt;
  return found;
}

const PluginScope* AccessAuthority::plugin_scope(std::string_view facility) const noexcept {
  auto it = plugin_scopes_.find(facility);
  return it == plugin_scopes_.end() ? nullptr : &it->second;
}

const CommandScope* AccessAuthority::command_scope(std::uint64_t id) const noexcept {
  auto it = command_scopes_.find(id);
  return it == command_scopes_.end() ? nullptr : &it->second;
}

std::shared_ptr<const void> AccessAuthority::cached_scope(
    std::string_view facility, std::optional<std::uint64_t> command_scope_id, std::type_index type,
    const std::function<std::shared_ptr<const void>(const ScopeLists&)>& make) const {
  static const ScopeLists empty;
  // Without an id the facility's plugin scope is used. An unknown id or facility counts as empty
  // lists, and the result made from them is cached too.
  const ScopeLists* lists = command_scope_id ? command_scope(*command_scope_id) : plugin_scope(facility);
  if (!lists) lists = &empty;
  std::lock_guard lock(cache_->mutex);
  auto key = std::make_tuple(std::string(facility), command_scope_id, type);
  auto it = cache_->entries.find(key);
  if (it != cache_->entries.end()) return it->second;
  // make runs under the lock, so two threads cannot both build the same entry. It must not call
  // cached_scope on this authority, because the mutex is not recursive. If it throws, nothing is
  // stored and the next call tries again.
  auto typed = make(*lists);
  cache_->entries.emplace(std::move(key), typed);
  return typed;
}

AccessAuthority build_access_authority() {
  return AccessAuthority(build_permission_catalogue(), build_resolved_access());
}

}  // namespace vyr::context
