#pragma once
// The real-window harnesses (the smoke tests and the bridge bench) load one HTML page, named on
// their command line, whatever path the web view asks for; the gate that lets their calls through.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "shell/core/shell_context.hpp"

namespace vyr::shell::testing {

class OnePageAssets final : public AssetSource {
 public:
  explicit OnePageAssets(std::string page) : page_(std::move(page)) {}
  AssetResponse serve(std::string_view) const override {
    return AssetResponse{200, "text/html", Bytes(page_.begin(), page_.end())};
  }

 private:
  std::string page_;
};

// Routes the calls of our own pages with this run's key to the program, and drops the rest.
class OwnCommands final : public CallGate {
 public:
  CallVerdict decide(const CallRequest& request) const override {
    CallVerdict verdict;
    if (request.received_invoke_key == request.expected_invoke_key && request.local_origin) {
      verdict.kind = CallVerdict::Kind::route_to_program;
    }
    return verdict;
  }
};

// Read once at start-up; an unreadable file serves an empty page.
inline std::shared_ptr<const AssetSource> page_file_assets(const char* path) {
  std::ifstream in(path);
  std::stringstream page;
  page << in.rdbuf();
  return std::make_shared<OnePageAssets>(page.str());
}

}  // namespace vyr::shell::testing
