/*
 * Starts an installer from its open descriptor, or else from a file searched for on PATH, and
 * turns a failure's errno value into an UpdaterError.
 */
#include "launcher.hpp"

#include "shell/core/start_program.hpp"
#include "shell/core/user_environment.hpp"
#include "updater_error.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vyr::shell::updater {
namespace {

// The file a name on PATH stands for, as exec's own search finds it; errno's value when none.
std::string find_on_path(const std::string& file, int& error) {
  if (file.find('/') != std::string::npos) return file;
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/bin:/usr/bin";
  error = ENOENT;
  while (true) {
    const auto end = folders.find(':');
    std::string folder(folders.substr(0, end));
    // An empty entry means the current folder: "/opt/bin::/usr/bin" tries "./" plus the name
    // second.
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + file;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    // Once a candidate was denied, that is reported even if later folders lack the file.
    if (errno == EACCES) error = EACCES;
    if (end == std::string_view::npos) return {};
    folders.remove_prefix(end + 1);
  }
}

}  // namespace

void ProcessLauncher::launch(const LaunchRequest& request) {
  ProgramFile program;
  program.fd = request.program_fd;
  int error = 0;
  if (program.fd < 0) program.path = find_on_path(request.file, error);
  // When the search found nothing, the start is skipped and its error reaches the throw below.
  if (program.fd >= 0 || !program.path.empty()) {
    error = start_program(program, {request.file, request.parameters}, user_environment_block());
  }
  if (error != 0) throw UpdaterError("failed to start " + request.file + ": " + std::strerror(error));
}

}  // namespace vyr::shell::updater
