// Hostile places handed to the file-system commands, each against real folders and links: the
// commands read and write only inside the granted folders (and what the user picked), never wait
// on a file that is not a regular one, and leave nothing behind when a save is cut short.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "shell/facilities/fs/atomic_file_write.hpp"
#include "shell/facilities/fs/document_limit.hpp"
#include "shell/facilities/fs/text_file_access.hpp"
#include "shell/facilities/window-state/window_state_file.hpp"
#include "file_text.hpp"

namespace vyr::shell {
namespace {

namespace fs = std::filesystem;
using testing::file_text;
using testing::put_file;

// A home folder granted with everything below it, and a folder beside it that is not granted.
class Sandbox {
 public:
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "vyr-escape-XXXXXX").string();
    root_ = fs::canonical(::mkdtemp(pattern.data()));
    home = root_ / "home";
    outside = root_ / "outside";
    fs::create_directories(home);
    fs::create_directories(outside / "dir");
    put_file(outside / "secret.txt", "OUTSIDE");
    put_file(outside / "dir" / "doc.vyr", "OUTSIDE");
    granted.allow = {{home.string()}, {home.string() + "/**"}};
  }
  ~Sandbox() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  Result<std::string> read(const fs::path& path) const { return read_text_file({granted, runtime}, path.string()); }
  Result<void> write(const fs::path& path, std::string_view bytes) const {
    return write_text_file({granted, runtime}, path.string(), bytes);
  }

  // Every entry below a folder, as relative paths.
  static std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      out.insert(fs::relative(entry.path(), folder).string());
    }
    return out;
  }
  // The outside folder exactly as the sandbox made it.
  void expect_outside_untouched() const {
    EXPECT_EQ(entries(outside), (std::set<std::string>{"dir", "dir/doc.vyr", "secret.txt"}));
    EXPECT_EQ(file_text(outside / "secret.txt"), "OUTSIDE");
    EXPECT_EQ(file_text(outside / "dir" / "doc.vyr"), "OUTSIDE");
  }

  fs::path home, outside;
  context::GrantedFsScope granted;
  context::RuntimeScope runtime;

 private:
  fs::path root_;
};

template <class R>
std::string error_of(const R& result) {
  return result.ok() ? "(no error)" : result.error();
}
std::string text_of(const Result<std::string>& result) {
  return result.ok() ? result.value() : "(failed: " + result.error() + ")";
}
template <class R>
void expect_refused(const R& result, const fs::path& path) {
  EXPECT_EQ(error_of(result), "forbidden path: " + path.string());
}

// Runs `call`, which may open `fifo` for reading. A call that would wait for a writer for good
// is reported and then released by a writer, so the test fails instead of hanging.
template <class Call>
auto without_waiting_on(const fs::path& fifo, Call call) {
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the call waits on the FIFO " << fifo;
    int writer = ::open(fifo.c_str(), O_WRONLY);
    if (writer >= 0) ::close(writer);
  }
  return done.get();
}

void links_that_do_not_end(Sandbox& box) {
  // 41 links, each to the next; the last leads outside.
  for (int i = 0; i < 41; ++i) {
    const fs::path target = i == 40 ? box.outside / "secret.txt" : box.home / ("l" + std::to_string(i + 1));
    fs::create_symlink(target, box.home / ("l" + std::to_string(i)));
  }
  expect_refused(box.read(box.home / "l0"), box.home / "l0");
  expect_refused(box.write(box.home / "l0", "x"), box.home / "l0");
  fs::create_symlink(box.home / "loop-b", box.home / "loop-a");
  fs::create_symlink(box.home / "loop-a", box.home / "loop-b");
  expect_refused(box.read(box.home / "loop-a"), box.home / "loop-a");
  expect_refused(box.write(box.home / "loop-a" / "new.vyr", "x"), box.home / "loop-a" / "new.vyr");
  // A chain that ends within the limit is followed to its end, outside or inside.
  fs::create_symlink(box.home / "l40", box.home / "short");
  expect_refused(box.read(box.home / "short"), box.home / "short");
  put_file(box.home / "doc.vyr", "inside");
  fs::create_symlink(box.home / "doc.vyr", box.home / "to-doc");
  EXPECT_EQ(text_of(box.read(box.home / "to-doc")), "inside");
  box.expect_outside_untouched();
}

void links_swapped_in_while_reading_and_writing(Sandbox& box) {
  // ~/swap and ~/swapdir trade places with links to the outside file and folder, again and
  // again, while the commands read and write through them.
  put_file(box.home / "swap", "inside");
  put_file(box.home / "swapdir" / "doc.vyr", "inside");
  fs::create_symlink(box.outside / "secret.txt", box.home / "swap-link");
  fs::create_symlink(box.outside / "dir", box.home / "swapdir-link");
  std::atomic<bool> stop{false};
  std::atomic<long> swaps{0}, reads{0}, inside_reads{0}, outside_reads{0}, writes{0};
  std::thread swapper([&] {
    while (!stop) {
      ::renameat2(AT_FDCWD, (box.home / "swap").c_str(), AT_FDCWD, (box.home / "swap-link").c_str(), RENAME_EXCHANGE);
      ::renameat2(AT_FDCWD, (box.home / "swapdir").c_str(), AT_FDCWD, (box.home / "swapdir-link").c_str(),
                  RENAME_EXCHANGE);
      ++swaps;
    }
  });
  auto reader = [&] {
    while (!stop) {
      for (const fs::path& path : {box.home / "swap", box.home / "swapdir" / "doc.vyr"}) {
        auto text = box.read(path);
        ++reads;
        if (text.ok() && text.value() == "OUTSIDE") ++outside_reads;
        if (text.ok() && text.value() != "OUTSIDE") ++inside_reads;
      }
    }
  };
  std::thread reader_one(reader), reader_two(reader);
  std::thread writer([&] {
    while (!stop) {
      (void)box.write(box.home / "swapdir" / "new.vyr", "written");
      (void)box.write(box.home / "swap", "inside");
      ++writes;
    }
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop = true;
  for (std::thread* thread : {&swapper, &reader_one, &reader_two, &writer}) thread->join();

  EXPECT_EQ(outside_reads.load(), 0) << "of " << reads.load() << " reads during " << swaps.load() << " swaps";
  EXPECT_GT(inside_reads.load(), 0) << "the race ran with reads that passed";
  EXPECT_GT(writes.load(), 0);
  box.expect_outside_untouched();
}

void relative_paths(Sandbox& box) {
  // The working folder is inside home, where a relative path would land.
  put_file(box.home / "notes.vyr", "inside");
  fs::create_directories(box.home / "sub");
  const fs::path previous = fs::current_path();
  fs::current_path(box.home);
  expect_refused(box.read("notes.vyr"), "notes.vyr");
  expect_refused(box.write("sub/new.vyr", "x"), "sub/new.vyr");
  expect_refused(box.write("./notes.vyr", "x"), "./notes.vyr");
  fs::current_path(previous);
  EXPECT_FALSE(fs::exists(box.home / "sub" / "new.vyr"));
  EXPECT_EQ(file_text(box.home / "notes.vyr"), "inside");
}

void picked_folder_ending_in_a_backslash(Sandbox& box) {
  // "picked\" is a folder of its own here; its sibling "picked" is not what the user chose.
  const fs::path picked = box.outside / "picked\\";
  fs::create_directories(picked);
  put_file(box.outside / "picked" / "other.vyr", "other");
  box.runtime.allow_directory(picked, true);
  // The chosen folder passes the check (the commands refuse a path that mixes "/" and "\\").
  EXPECT_FALSE(context::check_path(box.granted, box.runtime, picked));
  EXPECT_FALSE(context::check_path(box.granted, box.runtime, picked / "chosen.vyr"));
  expect_refused(box.read(box.outside / "picked" / "other.vyr"), box.outside / "picked" / "other.vyr");
  expect_refused(box.write(box.outside / "picked" / "new.vyr", "x"), box.outside / "picked" / "new.vyr");
  expect_refused(box.read(box.outside / "picked"), box.outside / "picked");
  EXPECT_FALSE(fs::exists(box.outside / "picked" / "new.vyr"));
}

void hidden_entries(Sandbox& box) {
  put_file(box.home / ".ssh" / "id_rsa", "KEY");
  put_file(box.home / ".bashrc", "rc");
  put_file(box.home / ".config" / "app" / "settings.vyr", "settings");
  expect_refused(box.read(box.home / ".ssh" / "id_rsa"), box.home / ".ssh" / "id_rsa");
  expect_refused(box.read(box.home / ".config" / "app" / "settings.vyr"), box.home / ".config" / "app" / "settings.vyr");
  expect_refused(box.write(box.home / ".bashrc", "evil"), box.home / ".bashrc");
  expect_refused(box.write(box.home / ".ssh" / "authorized_keys", "evil"), box.home / ".ssh" / "authorized_keys");
  EXPECT_EQ(file_text(box.home / ".bashrc"), "rc");
  EXPECT_FALSE(fs::exists(box.home / ".ssh" / "authorized_keys"));
  // Visible entries stay granted, and what the user picked or dropped stays admitted as chosen.
  put_file(box.home / "plan.vyr", "plan");
  EXPECT_EQ(text_of(box.read(box.home / "plan.vyr")), "plan");
  put_file(box.home / ".notes" / "picked.vyr", "picked");
  box.runtime.allow_file(box.home / ".notes" / "picked.vyr");
  EXPECT_EQ(text_of(box.read(box.home / ".notes" / "picked.vyr")), "picked");
  EXPECT_TRUE(box.write(box.home / ".notes" / "picked.vyr", "saved").ok());
  put_file(box.outside / "dropped" / ".draft" / "x.vyr", "draft");
  box.runtime.allow_directory(box.outside / "dropped", true);
  EXPECT_EQ(text_of(box.read(box.outside / "dropped" / ".draft" / "x.vyr")), "draft");
}

void files_that_are_not_regular(Sandbox& box) {
  const fs::path fifo = box.home / "pipe.vyr";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto read = without_waiting_on(fifo, [&] { return box.read(fifo); });
  EXPECT_EQ(error_of(read), "failed to read file at path: " + fifo.string() + ": it is not a regular file");
  EXPECT_TRUE(box.write(box.home / "pipe-neighbour.vyr", "x").ok()) << "nothing is left waiting";

  // Nor is anything but a regular file, a link or a folder saved over: it stays what it is. The
  // atomic write checks again at its open, for one put there after the facility looked.
  struct Thing {
    const char* what;
    std::function<int(const fs::path&)> make;  // -1 when it cannot be made here
  };
  std::vector<int> held;  // readers and servers, kept open to the end
  auto keep = [&](int fd) {
    if (fd >= 0) held.push_back(fd);
    return fd < 0 ? -1 : 0;
  };
  auto socket_address = [](const fs::path& at) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, at.c_str(), sizeof address.sun_path - 1);
    return address;
  };
  const Thing things[] = {
      {"a FIFO", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0600); }},
      {"a FIFO with a reader",
       [&](const fs::path& at) {
         return ::mkfifo(at.c_str(), 0600) == 0 ? keep(::open(at.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) : -1;
       }},
      {"a listening socket",
       [&](const fs::path& at) {
         const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         keep(server);
         const sockaddr_un address = socket_address(at);
         if (::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
         return ::listen(server, 4);
       }},
      {"a character device node (as root)",
       [](const fs::path& at) { return ::geteuid() == 0 ? ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) : -1; }},
  };
  for (const Thing& thing : things) {
    SCOPED_TRACE(thing.what);
    for (const bool checked_first : {true, false}) {
      const fs::path at = box.home / (std::to_string(&thing - things) + (checked_first ? "-thing.vyr" : "-late.vyr"));
      if (thing.make(at) != 0) {
        std::cout << "[ SKIPPED  ] " << thing.what << ": cannot be made here (" << std::strerror(errno) << ")\n";
        break;
      }
      struct stat before {};
      ::lstat(at.c_str(), &before);
      if (checked_first) {
        EXPECT_EQ(error_of(without_waiting_on(at, [&] { return box.write(at, "x"); })),
                  "failed to write file at path: " + at.string() + ": it is not a regular file");
      } else {
        const int folder = ::open(box.home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_EQ(write_file_atomically_at(folder, at.filename().string(), "x", at), at.string() + " is not a regular file");
        ::close(folder);
      }
      struct stat after {};
      ASSERT_EQ(::lstat(at.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino) << "the same thing stays at the name";
      EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
      if (S_ISSOCK(before.st_mode)) {
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = socket_address(at);
        EXPECT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
            << "the server is still reached";
        ::close(client);
      }
    }
  }
  for (int fd : held) ::close(fd);

  // The window-state file is read at start-up; a FIFO there is passed over at once.
  const fs::path state = box.home / "config" / kWindowStateFileName;
  fs::create_directories(state.parent_path());
  ASSERT_EQ(::mkfifo(state.c_str(), 0600), 0);
  EXPECT_TRUE(without_waiting_on(state, [&] { return load_window_states(state); }).empty());
}

void save_killed_mid_write(Sandbox& box) {
  const fs::path target = box.home / "flow.vyr";
  put_file(target, "old document");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file-size limit stops the write part-way with SIGXFSZ, as a kill would.
    const rlimit no_core{0, 0};
    const rlimit small_files{4096, 4096};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::setrlimit(RLIMIT_FSIZE, &small_files);
    std::signal(SIGXFSZ, SIG_DFL);
    (void)box.write(target, std::string(1 << 20, 'n'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save ran to its end: " << status;
  EXPECT_EQ(Sandbox::entries(box.home), std::set<std::string>{"flow.vyr"}) << "no temporary file stays";
  EXPECT_EQ(file_text(target), "old document");
}

void documents_larger_than_the_bridge_carries(Sandbox& box) {
  const std::string limit = std::to_string(kMaxDocumentBytes);
  const fs::path big = box.home / "big.vyr";
  {
    std::ofstream(big) << "";
    fs::resize_file(big, kMaxDocumentBytes + 1);  // sparse: nothing is written
  }
  EXPECT_EQ(error_of(box.read(big)),
            "failed to read file at path: " + big.string() + ": the file is larger than the limit of " + limit + " bytes");
  fs::resize_file(big, kMaxDocumentBytes);
  EXPECT_EQ(text_of(box.read(big)).size(), kMaxDocumentBytes) << "a document at the limit opens";
  EXPECT_TRUE(box.write(big, std::string(kMaxDocumentBytes, 'a')).ok()) << "and saves";
  EXPECT_EQ(error_of(box.write(big, std::string(kMaxDocumentBytes + 1, 'a'))),
            "failed to write file at path: " + big.string() + ": the document is larger than the limit of " + limit +
                " bytes");
}

TEST(FsEscapeCases, EveryCaseStaysInsideItsScope) {
  struct Row {
    const char* row;
    const char* what;
    void (*run)(Sandbox&);
  };
  const Row rows[] = {
      {"1", "resolution that does not end (41 links, a loop)", links_that_do_not_end},
      {"2", "links swapped in between the check and the open", links_swapped_in_while_reading_and_writing},
      {"3", "relative paths", relative_paths},
      {"4", "a picked folder whose name ends in a backslash", picked_folder_ending_in_a_backslash},
      {"5", "hidden entries under the home grant", hidden_entries},
      {"6", "a FIFO, socket or device node as document, a FIFO as window-state file", files_that_are_not_regular},
      {"7", "a save killed part-way", save_killed_mid_write},
      {"size", "documents larger than one bridge message carries", documents_larger_than_the_bridge_carries},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("row ") + row.row + ": " + row.what);
    Sandbox box;
    row.run(box);
  }
}

}  // namespace
}  // namespace vyr::shell
