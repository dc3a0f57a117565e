/*
 * Reduces the command line to a stored list of links that the page can ask for later. Set-up
 * collects the declared schemes, has startup_links pick the matching arguments and puts the result
 * into DeepLinkUrls, a state registered with the app and guarded by its own mutex. The get_current
 * command reads that state and nothing else, so set-up has to come first.
 */
#include "deep_link_plugin.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/core/command_line.hpp"
#include "startup_links.hpp"

namespace vyr::shell {
namespace {

// The arguments after the program name.
std::vector<std::string> process_arguments() {
  auto arguments = own_command_line();
  // Erasing the first element of an empty vector is undefined, hence the test. A command line of
  // {"prog", "x:1"} leaves {"x:1"}.
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
}

void add_schemes(const Json& entry, std::vector<std::string>& schemes) {
  // Each key is tested before it is read, because operator[] on a const Json must not be given a
  // key that is missing. An entry of another shape adds nothing and raises no error.
  if (!entry.is_object() || !entry.contains("schemes") || !entry["schemes"].is_array()) return;
  for (const Json& scheme : entry["schemes"]) {
    if (scheme.is_string()) schemes.push_back(scheme.get<std::string>());
  }
}

}  // namespace

std::optional<std::vector<std::string>> DeepLinkUrls::current() const {
  std::lock_guard lock(mutex_);
  if (urls_.empty()) return std::nullopt;
  // The copy is made while the lock is still held, so the caller can read it without locking.
  return urls_;
}

void DeepLinkUrls::replace(std::vector<std::string> urls) {
  std::lock_guard lock(mutex_);
  urls_ = std::move(urls);
}

std::vector<std::string> declared_deep_link_schemes(const Json& section) {
  std::vector<std::string> schemes;
  if (!section.is_object() || !section.contains("desktop")) return schemes;
  const Json& desktop = section["desktop"];
  if (desktop.is_array()) {
    for (const Json& entry : desktop) add_schemes(entry, schemes);
  } else {
    add_schemes(desktop, schemes);
  }
  return schemes;
}

DeepLinkPlugin::DeepLinkPlugin(std::optional<std::vector<std::string>> arguments) : arguments_(std::move(arguments)) {}

Result<void> DeepLinkPlugin::setup(AppHandle& app) {
  const Json& plugins = app.config().plugins;
  Json section = plugins.is_object() && plugins.contains("deep-link") ? plugins["deep-link"] : Json();
  std::vector<std::string> schemes = declared_deep_link_schemes(section);
  std::vector<std::string> links;
  // With no declared scheme the command line is not even read, and the list stays empty.
  if (!schemes.empty()) links = startup_links(schemes, arguments_ ? *arguments_ : process_arguments());
  // Registered even when there are no links, because get_current requires the state and answers
  // null from an empty list.
  app.register_state<DeepLinkUrls>();
  app.get_state<DeepLinkUrls>()->replace(std::move(links));
  return {};
}

bool DeepLinkPlugin::handle_command(AppHandle& app, const std::string& command, const Invocation& call) {
  if (command != "get_current") return false;
  auto urls = app.require_state<DeepLinkUrls>().current();
  call.resolve(urls ? Json(*urls) : Json());
  return true;
}

std::unique_ptr<Plugin> make_deep_link_plugin() { return std::make_unique<DeepLinkPlugin>(); }

}  // namespace vyr::shell
