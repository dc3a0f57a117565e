#pragma once

#include <stdexcept>
#include <string>

namespace vyr::shell::updater {

// Every failure of the updater facility; what() is the text the user reads.
class UpdaterError : public std::runtime_error {
 public:
  explicit UpdaterError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace vyr::shell::updater
