#include "shell/core/start_program.hpp"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace vyr::shell {
namespace {

// From here on only async-signal-safe calls: the parent has other threads.
void close_on_exec_from_3() {
  if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  rlimit limit{};
  const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                          ? limit.rlim_cur
                          : 65536;
  for (rlim_t fd = 3; fd < last; ++fd) ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void exec_program(const ProgramFile& file, char* const* argv, char* const* envp, int report) {
  close_on_exec_from_3();
  if (file.fd >= 0) {
    ::syscall(SYS_execveat, file.fd, "", argv, envp, AT_EMPTY_PATH);
    // A script: the kernel hands it to its interpreter as /dev/fd/N, which a closed descriptor
    // cannot give.
    if (errno == ENOENT && ::fcntl(file.fd, F_SETFD, 0) == 0) {
      ::syscall(SYS_execveat, file.fd, "", argv, envp, AT_EMPTY_PATH);
    }
  } else {
    ::execve(file.path.c_str(), argv, envp);
  }
  const int error = errno;
  (void)!::write(report, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

int start_program(const ProgramFile& file, const std::vector<std::string>& argv, char* const* envp) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  // The program's start is reported through a pipe that its exec closes: nothing read means it runs.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return error;
  }
  if (child == 0) {
    ::close(report[0]);
    const pid_t grandchild = ::fork();
    if (grandchild == 0) exec_program(file, args.data(), envp, report[1]);
    if (grandchild < 0) {
      const int error = errno;
      (void)!::write(report[1], &error, sizeof error);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace vyr::shell
