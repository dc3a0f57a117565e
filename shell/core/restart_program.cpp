#include "shell/core/restart_program.hpp"

#include <unistd.h>

#include <string>
#include <vector>

#include "shell/core/command_line.hpp"
#include "shell/core/fatal.hpp"
#include "shell/core/user_environment.hpp"

namespace vyr::shell {

void restart_program() {
  auto args = own_command_line();
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::execve("/proc/self/exe", argv.data(), user_environment_block());
  fatal("restarting the program failed");
}

}  // namespace vyr::shell
