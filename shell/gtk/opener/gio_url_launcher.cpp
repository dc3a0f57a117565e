// The system's default handler for a URL's scheme, through GIO (the desktop's MIME handlers).
#include <gio/gio.h>

#include <set>
#include <string>

#include "shell/core/user_environment.hpp"
#include "shell/facilities/opener/url_launcher.hpp"

namespace vyr::shell {
namespace {

// A launch context whose environment is the user's, not this process's own.
GAppLaunchContext* user_launch_context() {
  GAppLaunchContext* context = g_app_launch_context_new();
  std::set<std::string> names;
  for (const std::string& entry : user_environment()) {
    const auto equals = entry.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = entry.substr(0, equals);
    names.insert(name);
    g_app_launch_context_setenv(context, name.c_str(), entry.c_str() + equals + 1);
  }
  gchar** now = g_app_launch_context_get_environment(context);
  for (gchar** entry = now; entry && *entry; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    if (!names.count(name)) g_app_launch_context_unsetenv(context, name.c_str());
  }
  g_strfreev(now);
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
