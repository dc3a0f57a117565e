// The system's default handler for a URL's scheme, through GIO (the desktop's MIME handlers).
#include <gio/gio.h>

#include <string>
#include <string_view>

#include "shell/core/user_environment.hpp"
#include "shell/facilities/opener/url_launcher.hpp"

namespace vyr::shell {
namespace {

// A launch context whose environment is the user's, not this process's own: it starts as a copy
// of ours, so every variable is dropped first and the user's are set again.
GAppLaunchContext* user_launch_context() {
  GAppLaunchContext* context = g_app_launch_context_new();
  gchar** ours = g_app_launch_context_get_environment(context);
  for (gchar** entry = ours; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    g_app_launch_context_unsetenv(context, std::string(text.substr(0, text.find('='))).c_str());
  }
  g_strfreev(ours);
  for (const std::string& entry : user_environment()) {
    const auto equals = entry.find('=');
    if (equals == std::string::npos) continue;
    g_app_launch_context_setenv(context, entry.substr(0, equals).c_str(), entry.c_str() + equals + 1);
  }
  return context;
}

class GioUrlLauncher final : public UrlLauncher {
 public:
  Result<void> launch(const std::string& url) override {
    GError* error = nullptr;
    GAppLaunchContext* context = user_launch_context();
    const bool launched = g_app_info_launch_default_for_uri(url.c_str(), context, &error);
    g_object_unref(context);
    if (launched) return {};
    std::string text = "failed to open url " + url + ": " + (error != nullptr ? error->message : "unknown error");
    g_clear_error(&error);
    return make_error(text);
  }
};

}  // namespace

std::shared_ptr<UrlLauncher> make_platform_url_launcher() { return std::make_shared<GioUrlLauncher>(); }

}  // namespace vyr::shell
