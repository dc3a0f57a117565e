/*
 * Turns an endpoint's JSON reply into a ReleaseManifest and later picks the download entry from
 * it. Reading checks the version first, then the notes and date, then the packages, and the first
 * problem found ends it with an UpdaterError. A manifest that was read has exactly one of
 * platforms and everywhere set, and the selection relies on that split.
 */
#include "release_manifest.hpp"

#include "endpoint_url.hpp"
#include "rfc3339.hpp"
#include "updater_error.hpp"

namespace vyr::shell::updater {
namespace {

using nlohmann::json;

// Treats a null member like an absent one. The pointer refers into the object, so it is valid only
// while that JSON value lives unchanged.
const json* optional_member(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string type_error(const char* key, const char* expected, const json& found) {
  return std::string("invalid type for `") + key + "`: expected " + expected + ", found " +
         found.type_name();
}

// Absent or null gives nothing, but a value of another type throws, so callers can take an empty
// result to mean that the field is not there.
std::optional<std::string> optional_string(const json& object, const char* key) {
  const json* value = optional_member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw UpdaterError(type_error(key, "a string", *value));
  return value->get<std::string>();
}

std::string read_url(const json& object, const char* key) {
  auto text = optional_string(object, key);
  if (!text) throw UpdaterError(std::string("missing field `") + key + "`");
  if (!url_scheme(*text)) throw UpdaterError(std::string("invalid value for `") + key + "`: not a URL");
  return *text;
}

PlatformEntry read_entry(const std::string& name, const json& value) {
  if (!value.is_object()) {
    throw UpdaterError("invalid type for platform `" + name + "`: expected an object, found " +
                       value.type_name());
  }
  PlatformEntry entry;
  entry.url = read_url(value, "url");
  auto signature = optional_string(value, "signature");
  if (!signature) throw UpdaterError("missing field `signature`");
  entry.signature = *signature;
  return entry;
}

std::string quoted_list(const std::vector<std::string>& keys) {
  std::string out = "[";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i) out += ", ";
    out += "\"" + keys[i] + "\"";
  }
  return out + "]";
}

}  // namespace

ReleaseManifest read_release_manifest(const json& body) {
  if (!body.is_object()) throw UpdaterError(type_error("release manifest", "an object", body));
  ReleaseManifest m;

  auto version = optional_string(body, "version");
  // The name field stands in only when version is absent or null; a version of the wrong type has
  // already thrown.
  if (!version) version = optional_string(body, "name");
  if (!version) throw UpdaterError("missing field `version`");
  // A view into version, which must stay alive until the parse is done. Every leading v is
  // dropped, so vv1.2.3 reads as 1.2.3.
  std::string_view text = *version;
  while (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  m.version = parse_release_version(text);

  m.notes = optional_string(body, "notes");
  m.pub_date = optional_string(body, "pub_date");
  if (m.pub_date) {
    if (auto error = rfc3339_error(*m.pub_date)) throw UpdaterError("invalid value for `pub_date`: " + *error);
  }

  if (const json* platforms = optional_member(body, "platforms")) {
    if (!platforms->is_object()) throw UpdaterError(type_error("platforms", "an object", *platforms));
    std::map<std::string, PlatformEntry> entries;
    // Each entry is checked, so one malformed platform rejects the whole manifest even if this
    // build would never select it.
    for (const auto& [name, value] : platforms->items()) entries.emplace(name, read_entry(name, value));
    m.platforms = std::move(entries);
    return m;
  }

  // Tested before read_url so that a reply with neither platforms nor url gets this message and
  // not the plain missing-field one.
  if (!optional_member(body, "url")) throw UpdaterError("the `url` field was not set on the updater response");
  PlatformEntry entry;
  entry.url = read_url(body, "url");
  auto signature = optional_string(body, "signature");
  if (!signature) throw UpdaterError("the `signature` field was not set on the updater response");
  entry.signature = *signature;
  m.everywhere = std::move(entry);
  return m;
}

// A top-level entry wins without a look at the keys. Otherwise the order of the keys decides, not
// the order of the map.
PlatformEntry select_platform_entry(const ReleaseManifest& manifest, const std::vector<std::string>& keys) {
  if (manifest.everywhere) return *manifest.everywhere;
  if (manifest.platforms) {
    for (const std::string& key : keys) {
      auto it = manifest.platforms->find(key);
      if (it != manifest.platforms->end()) return it->second;
    }
  }
  throw UpdaterError("None of the fallback platforms `" + quoted_list(keys) +
                     "` were found in the response `platforms` object");
}

}  // namespace vyr::shell::updater
