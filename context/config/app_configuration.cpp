/*
 * Builds the configuration by starting from the struct defaults and overriding only what this
 * program sets, with texts copied from the identity constants.
 */
#include "context/config/app_configuration.hpp"

#include "context/app_context.hpp"
#include "context/config/app_identity.hpp"

namespace vyr::context {

AppConfiguration build_app_configuration() {
  AppConfiguration config;
  config.product_name = std::string(identity::product_name);
  config.version = std::string(identity::version);
  config.identifier = std::string(identity::identifier);

  config.app.windows.push_back(main_window_config());
  // No content security policy: pages are served without one and the script hashes go unused.
  config.app.security = SecurityConfig{};

  // The result is checked before it is moved out; the dereference relies on fatal_context_error
  // not returning.
  auto dev_url = parse_url(identity::dev_url);
  if (!dev_url) fatal_context_error("the development address does not parse as a URL");
  config.build.dev_url = std::move(*dev_url);
  config.build.frontend_dist =
      FrontendLocation{FrontendLocation::Kind::directory, std::string(identity::frontend_dist), {}};

  config.bundle.icon = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                        "icons/icon.png",  "icons/icon.icns",   "icons/icon.ico"};

  nlohmann::json updater = nlohmann::json::object();
  updater["endpoints"] = nlohmann::json::array({std::string(identity::update_endpoint)});
  updater["pubkey"] = std::string(identity::update_pubkey);
  // emplace would keep an existing entry of this name; the map is still empty here, so the object
  // goes in.
  config.plugins.emplace("updater", std::move(updater));
  return config;
}

}  // namespace vyr::context
