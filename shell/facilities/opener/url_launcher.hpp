#pragma once
// Hands a URL to the system's default handler for its scheme.
#include <memory>
#include <string>

#include "shell/core/result.hpp"

namespace vyr::shell {

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  virtual Result<void> launch(const std::string& url) = 0;
};

// The platform's launcher, implemented by the toolkit library (vyr_gtk_opener).
std::shared_ptr<UrlLauncher> make_platform_url_launcher();

}  // namespace vyr::shell
