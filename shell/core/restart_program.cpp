#include "shell/core/restart_program.hpp"

#include <cstring>
#include <string>

#include "shell/core/command_line.hpp"
#include "shell/core/fatal.hpp"
#include "shell/core/start_program.hpp"
#include "shell/core/user_environment.hpp"

namespace vyr::shell {

void restart_program() {
  // A new process rather than an exec of this one: the children this process leaves (the web
  // views' processes) would otherwise become zombies of the restarted program, which never
  // waits for them, and every descriptor opened without close-on-exec would stay open in it.
  const int error = start_program({-1, "/proc/self/exe"}, own_command_line(), user_environment_block());
  if (error != 0) fatal(std::string("restarting the program failed: ") + std::strerror(error));
}

}  // namespace vyr::shell
