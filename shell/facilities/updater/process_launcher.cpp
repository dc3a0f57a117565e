#include "launcher.hpp"

#include "shell/core/user_environment.hpp"
#include "updater_error.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

namespace vyr::shell::updater {

void ProcessLauncher::launch(const LaunchRequest& request) {
  std::string file = request.file;
  std::string parameters = request.parameters;
  char* argv[] = {file.data(), parameters.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, file.c_str(), nullptr, nullptr, argv, user_environment_block());
  if (rc != 0) throw UpdaterError("failed to start " + request.file + ": " + std::strerror(rc));
  // Reap the installer if this process outlives it.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace vyr::shell::updater
