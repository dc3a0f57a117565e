/*
 * Turns a context into an updater: build refuses one without endpoints or whose running executable
 * cannot be located, and the constructor derives the transport options that check and download
 * later pass to http_get.
 */
#include "updater.hpp"

#include "updater_error.hpp"

#include <system_error>

namespace vyr::shell::updater {

// The body must read context_, not context, because the parameter has already been moved from.
Updater::Updater(UpdaterContext context) : context_(std::move(context)) {
  transport_.allow_plain_http = context_.settings.dangerous_insecure_transport_protocol;
  transport_.accept_invalid_certs = context_.settings.dangerous_accept_invalid_certs;
  transport_.accept_invalid_hostnames = context_.settings.dangerous_accept_invalid_hostnames;
  transport_.ca_file = context_.test_ca_file;
}

Updater Updater::build(UpdaterContext context) {
  if (context.settings.endpoints.empty()) throw UpdaterError("Updater does not have any endpoints set.");
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw UpdaterError(ec.message());
  if (!exe.has_parent_path()) throw UpdaterError("Failed to determine updater package extract path.");
  return Updater(std::move(context));
}

}  // namespace vyr::shell::updater
