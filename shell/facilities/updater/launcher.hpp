#pragma once

#include <string>

namespace vyr::shell::updater {

// What the Windows shell would be asked to open: verb "open", no working folder, SW_SHOW.
struct LaunchRequest {
  std::string file;
  std::string parameters;
  // The file's open descriptor when it is the installer we wrote: that very file is started,
  // whatever its name holds by then. Without it `file` is looked up on PATH.
  int program_fd = -1;
};

// Starts an installer. Throws UpdaterError when the program cannot be started.
class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual void launch(const LaunchRequest& request) = 0;
};

// Starts the program (`program_fd`, or `file` looked up on PATH when it names no folder) with the
// parameter string as its one argument, in the environment the user started the program with,
// as no child of ours and with none of our descriptors but standard input, output and error.
class ProcessLauncher final : public Launcher {
 public:
  void launch(const LaunchRequest& request) override;
};

}  // namespace vyr::shell::updater
