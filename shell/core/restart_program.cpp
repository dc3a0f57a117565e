#include "shell/core/restart_program.hpp"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/core/fatal.hpp"
#include "shell/core/user_environment.hpp"

namespace vyr::shell {

namespace {

// This process's own arguments, as the kernel recorded them.
std::vector<std::string> own_arguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::string current;
  for (char c : all) {
    if (c == '\0') {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  return args;
}

}  // namespace

void restart_program() {
  auto args = own_arguments();
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::execve("/proc/self/exe", argv.data(), user_environment_block());
  fatal("restarting the program failed");
}

}  // namespace vyr::shell
