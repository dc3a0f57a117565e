/*
 * Turns the updater section of the configuration into checked settings. Absent members keep the
 * defaults of UpdaterSettings, while a wrong type or an unknown word throws an UpdaterError naming
 * the setting. Endpoints are checked last, because whether plain transport is acceptable depends
 * on a flag from the same section.
 */
#include "updater_settings.hpp"

#include "endpoint_url.hpp"
#include "updater_error.hpp"

namespace vyr::shell::updater {
namespace {

using nlohmann::json;

// Treats an explicit null like an absent member. The pointer refers into the given object and is
// valid only while that object lives unchanged.
const json* member(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// An absent flag reads as false, but a string such as "true" is an error rather than a guess, so
// these switches need a real boolean.
bool read_flag(const json& section, const char* key) {
  const json* value = member(section, key);
  if (!value) return false;
  if (!value->is_boolean()) {
    throw UpdaterError(std::string("invalid type for updater setting `") + key +
                       "`: expected a boolean");
  }
  return value->get<bool>();
}

// One item that is not a string rejects the whole array. The key serves only for the message,
// which is why nested settings pass their full dotted name.
std::vector<std::string> read_strings(const json& value, const char* key) {
  if (!value.is_array()) {
    throw UpdaterError(std::string("invalid type for updater setting `") + key +
                       "`: expected an array of strings");
  }
  std::vector<std::string> out;
  for (const json& item : value) {
    if (!item.is_string()) {
      throw UpdaterError(std::string("invalid type for updater setting `") + key +
                         "`: expected an array of strings");
    }
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Words match exactly, case included: quiet is accepted, Quiet is refused. A value that is not a
// string falls through to the same error.
InstallMode read_install_mode(const json& value) {
  if (value.is_string()) {
    const auto& word = value.get_ref<const std::string&>();
    if (word == "basicUi") return InstallMode::BasicUi;
    if (word == "quiet") return InstallMode::Quiet;
    if (word == "passive") return InstallMode::Passive;
  }
  throw UpdaterError(
      "invalid value for updater setting `windows.installMode`: expected one of `basicUi`, "
      "`quiet`, `passive`");
}

}  // namespace

UpdaterSettings parse_updater_settings(const json& section) {
  UpdaterSettings s;
  if (section.is_null()) return s;
  if (!section.is_object()) throw UpdaterError("invalid type for updater settings: expected an object");

  if (const json* e = member(section, "endpoints")) s.endpoints = read_strings(*e, "endpoints");
  if (const json* k = member(section, "pubkey")) {
    // Only the type is checked here; the key itself is decoded when a package is downloaded.
    if (!k->is_string()) throw UpdaterError("invalid type for updater setting `pubkey`: expected a string");
    s.pubkey = k->get<std::string>();
  }
  if (const json* w = member(section, "windows")) {
    if (!w->is_object()) throw UpdaterError("invalid type for updater setting `windows`: expected an object");
    if (const json* m = member(*w, "installMode")) s.install_mode = read_install_mode(*m);
    if (const json* a = member(*w, "installerArgs")) s.installer_args = read_strings(*a, "windows.installerArgs");
  }
  s.dangerous_insecure_transport_protocol = read_flag(section, "dangerousInsecureTransportProtocol");
  s.dangerous_accept_invalid_certs = read_flag(section, "dangerousAcceptInvalidCerts");
  s.dangerous_accept_invalid_hostnames = read_flag(section, "dangerousAcceptInvalidHostnames");

  // A single bad endpoint refuses all settings, even if others are fine. With the insecure flag
  // unset, an http endpoint throws; with it set, it passes, but a text without a scheme still
  // fails.
  for (const std::string& endpoint : s.endpoints) {
    auto scheme = url_scheme(endpoint);
    if (!scheme) throw UpdaterError("invalid updater endpoint URL: " + endpoint);
    if (*scheme != "https" && !s.dangerous_insecure_transport_protocol) {
      throw UpdaterError("The configured updater endpoint must use a secure protocol like `https`.");
    }
  }
  return s;
}

}  // namespace vyr::shell::updater
