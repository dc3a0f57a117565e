// The system's default handler for a URL's scheme, through GIO (the desktop's MIME handlers).
#include <gio/gio.h>

#include "shell/facilities/opener/url_launcher.hpp"

namespace vyr::shell {
namespace {

class GioUrlLauncher final : public UrlLauncher {
 public:
  Result<void> launch(const std::string& url) override {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return {};
    std::string text = "failed to open url " + url + ": " + (error != nullptr ? error->message : "unknown error");
    g_clear_error(&error);
    return make_error(text);
  }
};

}  // namespace

std::shared_ptr<UrlLauncher> make_platform_url_launcher() { return std::make_shared<GioUrlLauncher>(); }

}  // namespace vyr::shell
