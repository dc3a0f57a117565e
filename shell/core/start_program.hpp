#pragma once
// Starting another program (this one again, an installer) so that it is none of our business
// afterwards: it gets only our standard input, output and error, and it is never a child of
// ours, so it cannot be left as a zombie when it ends, whether we are still running or have been
// replaced.
#include <string>
#include <vector>

namespace vyr::shell {

// The program's file: an open descriptor of it (run as it is, never looked up by name again), or
// a path.
struct ProgramFile {
  int fd = -1;
  std::string path;
};

// Starts `file` with `argv` and `envp` from a grandchild, which init adopts once the child in
// between has ended; returns once the program runs. Returns 0, or the errno of the failed start.
// Every descriptor but 0, 1 and 2 is closed when the program starts; a script run from a
// descriptor keeps that one open, as its interpreter reads the script through it.
int start_program(const ProgramFile& file, const std::vector<std::string>& argv, char* const* envp);

}  // namespace vyr::shell
