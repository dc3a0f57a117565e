#pragma once

#include <string>

namespace vyr::shell::updater {

// What the Windows shell would be asked to open: verb "open", no working folder, SW_SHOW.
struct LaunchRequest {
  std::string file;
  std::string parameters;
};

// Starts an installer. Throws UpdaterError when the program cannot be started.
class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual void launch(const LaunchRequest& request) = 0;
};

// Spawns `file` (looked up on PATH when it names no folder) with the parameter string as
// its one argument, in the environment the user started the program with, and does not wait
// for it.
class ProcessLauncher final : public Launcher {
 public:
  void launch(const LaunchRequest& request) override;
};

}  // namespace vyr::shell::updater
