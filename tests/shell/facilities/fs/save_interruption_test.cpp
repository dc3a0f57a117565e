// Saves written in place, stopped at every system call they make: killed there (SIGKILL, as a
// crash or `kill -9`), killed in the middle of a write, or with that one call failing. Whatever
// happens, the old text or the new one is whole in the file, or the old one is whole in a copy;
// a save that reports a failure leaves the old text in the file (or names where it is kept).
// The saving process is a forked child that the test traces with ptrace.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/facilities/fs/atomic_file_write.hpp"
#include "file_text.hpp"

namespace vyr::shell {
namespace {

namespace fs = std::filesystem;
using testing::file_text;
using testing::put_file;

constexpr uid_t kOther = 65534;
const bool kRoot = ::geteuid() == 0;

using Writer = std::optional<std::string> (*)(int, const std::string&, std::string_view, const fs::path&,
                                             const fs::path&);

// Lines of `word` up to `bytes` long, so that a mix of two texts shows.
std::string text_of(const std::string& word, size_t bytes) {
  std::string text;
  for (size_t line = 0; text.size() < bytes; ++line) text += word + " line " + std::to_string(line) + "\n";
  text.resize(bytes);
  return text;
}
const std::string kOld = text_of("old", 1 << 20);

enum class Stop { kill, kill_mid_write, fail };
const char* name_of(Stop stop) {
  switch (stop) {
    case Stop::kill: return "killed at";
    case Stop::kill_mid_write: return "killed half-way through";
    case Stop::fail: return "failing";
  }
  return "";
}

// A save as the traced child makes it, and how it ended.
struct Run {
  int calls = 0;  // system calls the child entered
  bool finished = false;
  std::optional<std::string> answer;  // what the save returned ("" for success), when it got that far
  std::string stopped_at;             // the call stopped, by number
};

// A folder for the document (and its other link), and the program's private folder for copies.
struct Place {
  fs::path root, docs, copies;
  Place() {
    std::string pattern = (fs::temp_directory_path() / "vyr-interrupt-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    ::chmod(root.c_str(), 0755);
    docs = root / "docs";
    fs::create_directory(docs);
    fs::create_directory(root / "state");
    copies = root / "state" / "save-copies";
  }
  ~Place() {
    std::error_code ignored;
    ::chmod(docs.c_str(), 0755);
    fs::remove_all(root, ignored);
  }
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;

  // Every file in the two folders but the document's own names, with its text.
  std::vector<std::pair<fs::path, std::string>> others(const std::set<std::string>& names) const {
    std::vector<std::pair<fs::path, std::string>> out;
    for (const fs::path& folder : {docs, copies}) {
      std::error_code ignored;
      for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (folder == docs && names.contains(entry.path().filename().string())) continue;
        out.emplace_back(entry.path(), file_text(entry.path()));
      }
    }
    return out;
  }
};

struct Case {
  const char* what;
  size_t new_size;
  bool second_link = false;
  bool folder_read_only = false;    // the copy goes to the private folder
  bool another_owner = false;       // root's file, saved by 65534
  bool bind_mounted = false;        // the rename is refused with EBUSY
};

bool memory_or_exit(long call) {
  return call == SYS_mmap || call == SYS_munmap || call == SYS_brk || call == SYS_mremap || call == SYS_mprotect ||
         call == SYS_madvise || call == SYS_futex || call == SYS_exit || call == SYS_exit_group ||
         call == SYS_rt_sigprocmask || call == SYS_getrandom;
}

// Runs one save in a traced child and stops it at call `stop_at` (counted from 1; 0: never).
Run traced_save(const Case& c, const Place& place, const std::string& bytes, Writer write, Stop stop, int stop_at) {
  int answer_pipe[2];
  if (::pipe(answer_pipe) != 0) return {};
  const fs::path file = place.docs / "plan.vyr";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer_pipe[0]);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    if (c.bind_mounted &&
        (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
         ::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)) {
      ::_exit(3);
    }
    if (kRoot && !c.bind_mounted && (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0)) {
      ::_exit(3);
    }
    const int folder = ::open(place.docs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    const std::string answer = write(folder, "plan.vyr", bytes, file, place.copies).value_or("");
    (void)!::write(answer_pipe[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(answer_pipe[1]);
  Run run;
  int status = 0;
  ::waitpid(child, &status, 0);  // its SIGSTOP
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  bool entering = true;
  bool failing_now = false;
  int kill_at = stop_at;
  int deliver = 0;
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver))) != 0) break;
    deliver = 0;
    if (::waitpid(child, &status, 0) != child) break;
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      deliver = WSTOPSIG(status);
      continue;
    }
    user_regs_struct regs{};
    ::ptrace(PTRACE_GETREGS, child, nullptr, &regs);
    if (entering) {
      ++run.calls;
      const long call = static_cast<long>(regs.orig_rax);
      if (run.calls == kill_at) {
        run.stopped_at = "call " + std::to_string(run.calls) + " (number " + std::to_string(call) + ")";
        if (stop == Stop::kill) {
          ::kill(child, SIGKILL);
        } else if (stop == Stop::kill_mid_write) {
          // Half of the bytes reach the file; the kill comes at the next call.
          if ((call == SYS_write || call == SYS_pwrite64) && regs.rdx > 1) {
            regs.rdx /= 2;
            ::ptrace(PTRACE_SETREGS, child, nullptr, &regs);
            kill_at = run.calls + 1;
            stop = Stop::kill;
          } else {
            ::kill(child, SIGKILL);
          }
        } else if (!memory_or_exit(call)) {
          regs.orig_rax = static_cast<unsigned long long>(-1);  // the call does not run
          ::ptrace(PTRACE_SETREGS, child, nullptr, &regs);
          failing_now = true;
        }
      }
    } else if (failing_now) {
      regs.rax = static_cast<unsigned long long>(-EIO);
      ::ptrace(PTRACE_SETREGS, child, nullptr, &regs);
      failing_now = false;
    }
    entering = !entering;
  }
  ::waitpid(child, &status, 0);
  run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::string answer;
  char buffer[4096];
  for (ssize_t got; (got = ::read(answer_pipe[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(got));
  ::close(answer_pipe[0]);
  if (run.finished) run.answer = answer;
  return run;
}

void prepare(const Case& c, const Place& place) {
  const fs::path file = place.docs / "plan.vyr";
  put_file(file, kOld);
  const uid_t saver = kRoot && !c.bind_mounted ? kOther : ::geteuid();
  const gid_t saver_group = kRoot && !c.bind_mounted ? kOther : ::getegid();
  ::chown(place.docs.c_str(), saver, saver_group);
  ::chown((place.root / "state").c_str(), saver, saver_group);
  if (c.another_owner) ::chmod(file.c_str(), 0666);  // root's, writable by all
  else ::chown(file.c_str(), saver, saver_group);
  if (c.second_link) fs::create_hard_link(file, place.docs / "other.vyr");
  if (c.folder_read_only) ::chmod(place.docs.c_str(), 0555);
}

// What is wrong with the place after `run` (empty when nothing is).
std::string judge(const Case& c, const Place& place, const std::string& new_text, const Run& run) {
  std::set<std::string> names{"plan.vyr"};
  if (c.second_link) names.insert("other.vyr");
  std::ostringstream wrong;
  const auto others = place.others(names);
  bool old_kept = false;
  for (const auto& [path, text] : others) {
    if (text == kOld) old_kept = true;
  }
  for (const std::string& name : names) {
    const std::string text = file_text(place.docs / name);
    const bool whole = text == kOld || text == new_text;
    if (!whole && !old_kept) {
      wrong << name << " holds neither text (" << text.size() << " bytes, starting \"" << text.substr(0, 8)
            << "\") and no copy holds the old one; ";
    }
    if (run.answer && run.answer->empty() && text != new_text) wrong << "saved, yet " << name << " has not the new text; ";
    if (run.answer && !run.answer->empty() && text != kOld) {
      const bool named = run.answer->find("its old text is kept in ") != std::string::npos && old_kept;
      if (!named) wrong << "failed (" << *run.answer << "), yet " << name << " has not the old text; ";
    }
  }
  // A step of the clean-up that failed may leave a file behind, but only a whole text (or none).
  for (const auto& [path, text] : others) {
    if (run.answer && run.answer->empty() && !text.empty() && text != kOld && text != new_text) {
      wrong << path << " stays, half a text; ";
    }
  }
  return wrong.str();
}

void every_call_stopped(const Case& c, const char* kind, Writer write) {
  const std::string new_text = text_of("new", c.new_size);
  Run dry;
  {
    Place place;
    prepare(c, place);
    dry = traced_save(c, place, new_text, write, Stop::kill, 0);
    ASSERT_EQ(dry.answer, std::optional<std::string>("")) << "the save itself works";
    // Compared, never diffed: a diff of two 1 MB texts of short lines takes gigabytes.
    ASSERT_TRUE(file_text(place.docs / "plan.vyr") == new_text);
  }
  for (Stop stop : {Stop::kill, Stop::kill_mid_write, Stop::fail}) {
    int faults = 0;
    for (int at = 1; at <= dry.calls; ++at) {
      Place place;
      prepare(c, place);
      const Run run = traced_save(c, place, new_text, write, stop, at);
      const std::string wrong = judge(c, place, new_text, run);
      if (!wrong.empty() && ++faults <= 3) {
        ADD_FAILURE() << kind << ", " << c.what << ": " << name_of(stop) << " " << run.stopped_at << " of "
                      << dry.calls << ": " << wrong;
      }
    }
    if (faults > 3) ADD_FAILURE() << kind << ", " << c.what << ": " << name_of(stop) << ": " << faults << " of " << dry.calls << " stops went wrong";
  }
}

TEST(SaveInterruption, EveryStopLeavesTheOldOrTheNewTextWhole) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the system calls are stopped through x86-64 registers";
#else
  const Case cases[] = {
      {"two hard links, a shorter text", 300 << 10, true},
      {"two hard links, a longer text", 3 << 19, true},
      {"a folder the saver may not write (the copy in the private folder)", 300 << 10, false, true},
      {"another owner's file", 300 << 10, false, false, true},
      {"a bind-mounted file (the rename is refused)", 300 << 10, false, false, false, true},
  };
  const std::pair<const char*, Writer> kinds[] = {{"unnamed", write_file_atomically_at},
                                                  {"named", write_file_atomically_named_at}};
  for (const auto& [kind, write] : kinds) {
    for (const Case& c : cases) {
      if ((c.another_owner || c.bind_mounted) && !kRoot) {
        std::cout << "[ SKIPPED  ] " << c.what << ": needs root (another owner, a mount)\n";
        continue;
      }
      every_call_stopped(c, kind, write);
    }
  }
#endif
}

// Where no copy can be made, the file is not touched at all.
TEST(SaveInterruption, WithoutAPlaceForTheCopyTheSaveFailsAndTheFileStays) {
  Place place;
  const fs::path file = place.docs / "plan.vyr";
  put_file(file, kOld);
  if (kRoot) ::chown(file.c_str(), kOther, kOther);
  fs::create_hard_link(file, place.docs / "other.vyr");
  put_file(place.copies, "a file where the private folder would be");
  ::chmod(place.docs.c_str(), 0555);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (kRoot && (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0)) ::_exit(3);
    const int folder = ::open(place.docs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    auto answer = write_file_atomically_at(folder, "plan.vyr", "new", file, place.copies);
    ::_exit(answer && answer->starts_with("cannot keep a copy of " + file.string() + " before writing it in place: ")
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not fail with the reason";
  EXPECT_TRUE(file_text(file) == kOld);
  EXPECT_TRUE(file_text(place.docs / "other.vyr") == kOld);
}


// A file system without block reservation (ext3: no fallocate) that fills up part-way through
// the write: the old text goes back into the file from the copy, and the save fails with the
// reason. A loop-mounted ext3 image of 8 MiB, as root.
class Ext3Image {
 public:
  Ext3Image() {
    std::string pattern = (fs::temp_directory_path() / "vyr-ext3-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    mount_point = root_ / "disk";
    fs::create_directory(mount_point);
    const fs::path image = root_ / "disk.img";
    const std::string commands = "truncate -s 8M '" + image.string() + "' && mkfs.ext3 -q -F '" + image.string() +
                                 "' 2>/dev/null && mount -o loop '" + image.string() + "' '" + mount_point.string() + "'";
    mounted = std::system(commands.c_str()) == 0;
  }
  ~Ext3Image() {
    if (mounted && ::umount2(mount_point.c_str(), MNT_DETACH) != 0) ADD_FAILURE() << "cannot unmount " << mount_point << ": " << std::strerror(errno);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Ext3Image(const Ext3Image&) = delete;
  Ext3Image& operator=(const Ext3Image&) = delete;

  // Fills the disk, then frees about `room` bytes again.
  void fill_leaving(size_t room) const {
    const fs::path filler = mount_point / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string block(64 << 10, 'f');
    off_t size = 0;
    for (ssize_t wrote; (wrote = ::write(fd, block.data(), block.size())) > 0;) size += wrote;
    ::ftruncate(fd, std::max<off_t>(0, size - static_cast<off_t>(room)));
    ::fsync(fd);
    ::close(fd);
  }

  fs::path mount_point;
  bool mounted = false;

 private:
  fs::path root_;
};

TEST(SaveInterruption, AFullDiskWithoutBlockReservationLeavesTheOldTextInTheFile) {
  if (!kRoot) GTEST_SKIP() << "mounting a loop image needs root";
  struct Row {
    const char* what;
    size_t room;  // free on the disk when the save starts
  };
  const Row rows[] = {
      {"room for the copy beside it, not for the new text", 1536 << 10},
      {"no room for a copy either (it goes to the private folder)", 256 << 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Ext3Image disk;
    if (!disk.mounted) GTEST_SKIP() << "no loop-mounted ext3 image here (mkfs.ext3, loop devices)";
    Place place;  // its private folder is on the test's own disk
    const fs::path docs = disk.mount_point / "docs";
    fs::create_directory(docs);
    const fs::path file = docs / "plan.vyr";
    put_file(file, kOld);
    fs::create_hard_link(file, docs / "other.vyr");
    disk.fill_leaving(row.room);
    const int folder = ::open(docs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    auto answer = write_file_atomically_at(folder, "plan.vyr", text_of("new", 3 << 20), file, place.copies);
    ::close(folder);

    EXPECT_EQ(answer, "cannot write " + file.string() + ": No space left on device");
    for (const fs::path& name : {file, docs / "other.vyr"}) {
      const std::string text = file_text(name);
      EXPECT_TRUE(text == kOld) << name << " holds " << text.size() << " bytes, starting \"" << text.substr(0, 8) << "\"";
    }
    EXPECT_EQ(place.others({}).size(), 0u) << "the copy went once the old text was back";
    EXPECT_EQ(std::distance(fs::directory_iterator(docs), fs::directory_iterator()), 2);
  }
}

}  // namespace
}  // namespace vyr::shell
