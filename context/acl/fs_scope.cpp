#include "context/acl/fs_scope.hpp"

#include <variant>

#include "context/acl/path_glob.hpp"

namespace vyr::context {
namespace {

// Scope texts are the program's own and use either separator.
bool is_scope_separator(char c) { return c == '/' || c == '\\'; }

// Patterns built from real paths split only where the platform splits paths.
bool is_path_separator(char c) {
  return c == '/' || (native_path_rules().backslash_separates && c == '\\');
}

// A pattern component that is plain text (glob characters only as "[c]" escapes), unescaped.
std::optional<std::string> literal_component(std::string_view component) {
  // For example, "a[*]b" yields "a*b", while "[ab]" yields nothing because its third character is
  // not the closing bracket.
  std::string out;
  for (std::size_t i = 0; i < component.size(); ++i) {
    const char c = component[i];
    if (c == '*' || c == '?' || c == ']') return std::nullopt;
    if (c == '[') {
      if (i + 2 >= component.size() || component[i + 2] != ']') return std::nullopt;
      out += component[i + 1];
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

// The pattern with its literal leading folder in canonical form; nothing for relative patterns
// or when the canonical form is the written one.
std::optional<std::string> canonical_variant(const std::string& pattern) {
  if (pattern.empty() || !is_path_separator(pattern.front())) return std::nullopt;
  std::filesystem::path base = "/";
  std::size_t tail_start = pattern.size();
  std::size_t start = 1;
  // Running one step past the last character lets the end of the text close the final component
  // like a separator does.
  for (std::size_t i = 1; i <= pattern.size(); ++i) {
    if (i != pattern.size() && !is_path_separator(pattern[i])) continue;
    const std::string_view component = std::string_view(pattern).substr(start, i - start);
    if (!component.empty()) {
      auto literal = literal_component(component);
      if (!literal) {
        tail_start = start;
        break;
      }
      base /= *literal;
    }
    start = i + 1;
  }
  const auto canonical_base = resolve_requested_path(base);
  // Without a canonical base there is no variant, and the pattern as written still applies.
  if (!canonical_base) return std::nullopt;
  // The components were unescaped to form a real path, so glob characters in the result must be
  // escaped again to stand for themselves.
  std::string variant = escape_glob(canonical_base->string());
  if (tail_start < pattern.size()) {
    if (variant.empty() || variant.back() != '/') variant += '/';
    variant += pattern.substr(tail_start);
  }
  if (variant == pattern) return std::nullopt;
  return variant;
}

// The compiled globs of one pattern set, with the reason for the first pattern that failed. A set
// with an error is incomplete and must not be used for matching.
struct CompiledPatterns {
  std::vector<PathGlob> globs;
  std::optional<std::string> error;
};

// Whether a pattern also matches through the canonical form of its leading folder, worked out
// at each check. The configured folders do (a link to the documents folder is that folder); a
// user's pick does not, since it was fixed in resolved form when it was made and a link that
// appears there later must not carry the grant along.
enum class LeadingFolder { also_canonical, as_written };

void add_compiled(CompiledPatterns& out, const std::string& pattern,
                  HiddenEntries hidden = HiddenEntries::need_a_dot,
                  LeadingFolder leading = LeadingFolder::also_canonical) {
  auto add = [&](const std::string& text) {
    auto compiled = PathGlob::compile(text, native_path_rules(), hidden);
    if (auto* reason = std::get_if<std::string>(&compiled)) {
      if (!out.error) out.error = *reason;
      return;
    }
    out.globs.push_back(std::get<PathGlob>(std::move(compiled)));
  };
  add(pattern);
  if (leading == LeadingFolder::as_written) return;
  if (auto variant = canonical_variant(pattern)) add(*variant);
}

bool any_match(const CompiledPatterns& patterns, const std::string& path) {
  for (const auto& glob : patterns.globs) {
    if (glob.matches(path)) return true;
  }
  return false;
}

}  // namespace

std::optional<FsScopeEntry> fs_scope_entry(const PathService& service, const ScopeValue& value) {
  // Exactly one key is accepted, so an object with "path" and anything else yields no entry.
  if (!value.is_object() || value.size() != 1) return std::nullopt;
  auto it = value.find("path");
  if (it == value.end() || !it->is_string()) return std::nullopt;
  const std::string text = it->get<std::string>();

  std::vector<std::string_view> components;
  std::size_t start = 0;
  // The inclusive bound guarantees at least one component, even for empty text, which makes the
  // front() calls below valid.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_scope_separator(text[i])) {
      components.push_back(std::string_view(text).substr(start, i - start));
      start = i + 1;
    }
  }
  std::string pattern;
  if (auto directory = base_directory_for_variable(components.front())) {
    auto folder = service.folder(*directory);
    if (!folder) return std::nullopt;
    // The folder is a place, not a pattern: its own glob characters stand for themselves.
    pattern = escape_glob(folder->string());
  } else {
    pattern = std::string(components.front());
  }
  for (std::size_t i = 1; i < components.size(); ++i) {
    // A ".." is dropped, not applied, so the pattern cannot climb out of the folder: if V stands
    // for /home/u, "V/../a" becomes "/home/u/a".
    if (components[i] == "..") continue;
    // An empty first component comes from a leading separator, and this restores it: "/a" stays
    // "/a". Doubled separators collapse, so "a//b" becomes "a/b".
    if (pattern.empty() || !is_path_separator(pattern.back())) pattern += '/';
    pattern += components[i];
  }
  return FsScopeEntry{std::move(pattern)};
}

GrantedFsScope granted_fs_scope(const AccessAuthority& authority, const PathService& service,
                                const std::vector<CommandGrant>& grants) {
  // The authority keeps the typed form, so variables are resolved on first use only.
  const std::function<std::optional<FsScopeEntry>(const ScopeValue&)> convert =
      [&service](const ScopeValue& value) { return fs_scope_entry(service, value); };
  GrantedFsScope scope;
  auto append = [&](const TypedScope<FsScopeEntry>& typed) {
    scope.allow.insert(scope.allow.end(), typed.allow.begin(), typed.allow.end());
    scope.deny.insert(scope.deny.end(), typed.deny.begin(), typed.deny.end());
  };
  // The plugin-wide scope applies whatever the grants are; a grant without a scope id adds nothing
  // to it.
  append(*authority.typed_plugin_scope<FsScopeEntry>("fs", convert));
  for (const auto& grant : grants) {
    if (grant.scope_id) append(*authority.typed_command_scope<FsScopeEntry>(*grant.scope_id, convert));
  }
  return scope;
}

std::string forbidden_path(std::string_view path) { return "forbidden path: " + std::string(path); }

std::variant<AdmittedPath, PathRefusal> admit_path(const GrantedFsScope& granted, const RuntimeScope& runtime,
                                                   const std::filesystem::path& requested) {
  CompiledPatterns deny;
  CompiledPatterns allow_runtime;
  CompiledPatterns allow_granted;
  // Deny patterns reach hidden entries too; a user's pick or drop admits below it as chosen. Only
  // the granted allow patterns keep their wildcards off hidden entries.
  constexpr HiddenEntries every_entry = HiddenEntries::matched_by_wildcards;
  for (const auto& pattern : runtime.forbidden_patterns()) add_compiled(deny, pattern, every_entry);
  for (const auto& entry : granted.deny) add_compiled(deny, entry.pattern, every_entry);
  for (const auto& pattern : runtime.allowed_patterns()) {
    add_compiled(allow_runtime, pattern, every_entry, LeadingFolder::as_written);
  }
  for (const auto& entry : granted.allow) add_compiled(allow_granted, entry.pattern);
  for (const auto* compiled : {&deny, &allow_runtime, &allow_granted}) {
    if (compiled->error) return PathRefusal{"invalid glob pattern: " + *compiled->error};
  }

  const auto resolved = resolve_requested_path(requested);
  if (!resolved) return PathRefusal{forbidden_path(requested.string())};
  const std::string text = resolved->string();
  if (any_match(deny, text)) return PathRefusal{forbidden_path(requested.string())};
  if (any_match(allow_runtime, text) || any_match(allow_granted, text)) return AdmittedPath{*resolved};
  return PathRefusal{forbidden_path(requested.string())};
}

std::optional<PathRefusal> check_path(const GrantedFsScope& granted, const RuntimeScope& runtime,
                                      const std::filesystem::path& requested) {
  auto decision = admit_path(granted, runtime, requested);
  if (auto* refusal = std::get_if<PathRefusal>(&decision)) return std::move(*refusal);
  return std::nullopt;
}

}  // namespace vyr::context
