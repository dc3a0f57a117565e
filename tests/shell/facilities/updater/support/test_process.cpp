/*
 * Small helpers the test support code is built on: a temporary folder that removes itself, running
 * a program to its end, whole-file reading and writing, and base64 through libsodium.
 */
#include "test_process.hpp"

#include <sodium.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vyr::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vyr-updater-test-XXXXXX").string();
  // mkdtemp replaces the six X's inside `pattern` with a unique ending, so the string holds the
  // real path only after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Taking the error code keeps remove_all from throwing out of a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

int run_program(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // posix_spawnp wants writable, null-terminated arguments, so the pointers refer to this copy,
  // which lives until the child has ended.
  std::vector<std::string> copy = argv;
  for (auto& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  // A child ended by a signal has no exit code and gives -1, the same as one that could not be
  // started.
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A file that cannot be opened reads as an empty text.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string base64(const std::string& bytes) {
  // The length includes a terminating zero: 3 bytes need 5 characters here, cut back to 4 below.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the encoder's terminating zero
  return out;
}

}  // namespace vyr::test
