#include "updater.hpp"

#include "body_limits.hpp"
#include "endpoint_url.hpp"
#include "release_manifest.hpp"
#include "request_headers.hpp"
#include "updater_error.hpp"

#include <nlohmann/json.hpp>

namespace vyr::shell::updater {

std::optional<Update> Updater::check() const {
  const std::string bundle = context_.bundle_marker ? bundle_type_word(*context_.bundle_marker) : "";
  const EndpointValues values{context_.current_version, kTargetOs, kTargetArch, bundle};
  const HttpHeaders headers = request_headers(context_.headers, "application/json");

  std::optional<std::string> remembered;
  std::optional<ReleaseManifest> manifest;
  for (const std::string& endpoint : context_.settings.endpoints) {
    const std::string url = substitute_placeholders(endpoint, values);
    std::string body;
    HttpResponseHead head;
    try {
      head = http_get(url, headers, transport_, kManifestLimit, [&](const HttpResponseHead&, std::string_view chunk) {
        body.append(chunk);
      });
    } catch (const UpdaterError& e) {
      remembered = e.what();
      continue;
    }
    if (head.status == 204) return std::nullopt;
    if (head.status < 200 || head.status > 299) continue;

    nlohmann::json json;
    try {
      json = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& e) {
      throw UpdaterError(std::string("error decoding response body: ") + e.what());
    }
    try {
      manifest = read_release_manifest(json);
      remembered.reset();
      break;
    } catch (const UpdaterError& e) {
      remembered = e.what();
    }
  }
  if (remembered) throw UpdaterError(*remembered);
  if (!manifest) throw UpdaterError("Could not fetch a valid release JSON from the remote");

  const SemVer current = parse_release_version(context_.current_version);
  // Looked up even for an older release: a manifest without our platform is an error.
  PlatformEntry entry = select_platform_entry(*manifest, platform_keys(context_.bundle_marker));
  if (compare_release_versions(manifest->version, current) <= 0) return std::nullopt;

  Update update;
  update.version = context::to_string(manifest->version);
  update.current_version = context_.current_version;
  update.app_name = context_.app_name;
  update.download_url = std::move(entry.url);
  update.signature = std::move(entry.signature);
  update.notes = manifest->notes;
  update.pub_date = manifest->pub_date;
  update.headers = context_.headers;
  update.install_mode = context_.settings.install_mode;
  update.installer_args = context_.settings.installer_args;
  return update;
}

}  // namespace vyr::shell::updater
