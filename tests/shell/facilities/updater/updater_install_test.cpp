#include "shell/facilities/updater/updater.hpp"

#include "shell/facilities/updater/updater_error.hpp"
#include "test_process.hpp"
#include "update_server.hpp"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <thread>

namespace vyr::shell::updater {
namespace {

namespace fs = std::filesystem;

// Keeps the requests instead of starting anything. As it returns normally, the install carries on
// as after a successful launch.
class RecordingLauncher : public Launcher {
 public:
  void launch(const LaunchRequest& request) override { requests.push_back(request); }
  std::vector<LaunchRequest> requests;
};

std::string make_zip(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& entries) {
  fs::path file = folder / "archive.zip";
  int error = 0;
  // Truncating lets one test call this repeatedly with the same folder, as each archive replaces
  // the one before.
  zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, content] : entries) {
    // The last argument leaves ownership of the buffer with the caller. libzip reads it when the
    // archive is closed, so the entries must live until then.
    zip_source_t* src = zip_source_buffer(zip, content.data(), content.size(), 0);
    zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8);
  }
  // The archive is written to disk here, so it can't be read back earlier.
  zip_close(zip);
  return test::read_file(file);
}

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// An archive of one entry of `size` zero bytes, deflated to a thousandth of that.
std::string make_zeros_zip(const fs::path& folder, const std::string& name, std::size_t size) {
  const std::string zeros(size, '\0');
  return make_zip(folder, {{name, zeros}});
}

// The same archive saying, in its local and central headers, that the entry expands to `size`.
std::string with_announced_size(std::string zip, std::uint32_t size) {
  const auto patch = [&](const std::string& signature, std::size_t offset) {
    for (auto at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4)) {
      std::memcpy(zip.data() + at + offset, &size, sizeof size);
    }
  };
  patch(std::string("PK\x03\x04", 4), 22);
  patch(std::string("PK\x01\x02", 4), 24);
  return zip;
}

// A script that records one word, as a setup program this system can run.
std::string recording_script(const fs::path& record, const std::string& word) {
  return "#!/bin/sh\nprintf '" + word + "' > '" + record.string() + ".part.$$'\nmv '" + record.string() + ".part.$$' '" +
         record.string() + "'\n";
}

// Calls `before` with the request, then launches it for real.
class HookedLauncher : public Launcher {
 public:
  explicit HookedLauncher(std::function<void(const LaunchRequest&)> before) : before_(std::move(before)) {}
  void launch(const LaunchRequest& request) override {
    before_(request);
    real_.launch(request);
  }

 private:
  std::function<void(const LaunchRequest&)> before_;
  ProcessLauncher real_;
};

mode_t mode_of(const fs::path& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Another local user (uid 65534, a forked child) that tries, over and over, to change whatever an
// install puts into the user's temporary folder: it widens modes, writes its own program into
// files, puts its own file or link at their names, adds files. Every change that worked is counted.
class OtherUser {
 public:
  OtherUser(const fs::path& temp, const std::string& program) {
    shared_ = static_cast<Shared*>(
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    new (shared_) Shared();
    pid_ = fork();
    if (pid_ == 0) {
      if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) {
        _exit(3);
      }
      while (!shared_->stop.load()) {
        attack(temp, program);
        shared_->passes.fetch_add(1);
      }
      _exit(0);
    }
  }
  ~OtherUser() {
    shared_->stop = true;
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    munmap(shared_, sizeof(Shared));
  }
  // Returns once the other user has gone over everything at least once more.
  void await_a_whole_pass() {
    const int start = shared_->passes.load();
    while (shared_->passes.load() < start + 2) {
      int status = 0;
      if (pid_ < 0 || waitpid(pid_, &status, WNOHANG) == pid_) {
        ADD_FAILURE() << "the other user could not start or stopped (status " << status << ")";
        pid_ = -1;
        return;
      }
      std::this_thread::yield();
    }
  }
  int changes() const { return shared_->changes.load(); }
  std::string first_change() const { return shared_->first; }

 private:
  struct Shared {
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    std::atomic<int> changes{0};
    char first[256] = {};
  };
  void changed(const std::string& what) {
    if (shared_->changes.fetch_add(1) == 0) std::strncpy(shared_->first, what.c_str(), sizeof shared_->first - 1);
  }
  void attack(const fs::path& temp, const std::string& program) {
    std::error_code ec;
    for (const auto& folder : fs::directory_iterator(temp, ec)) {
      const fs::path dir = folder.path();
      if (chmod(dir.c_str(), 0777) == 0) changed("widened " + dir.string());
      const int added = open((dir / "added-by-other").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0777);
      if (added >= 0) {
        close(added);
        changed("added a file to " + dir.string());
      }
      std::error_code inner;
      for (const auto& entry : fs::directory_iterator(dir, inner)) {
        const fs::path file = entry.path();
        if (file.filename() == "added-by-other" || file.filename() == "theirs") continue;
        const int fd = open(file.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW);
        if (fd >= 0) {
          (void)!write(fd, program.data(), program.size());
          close(fd);
          changed("wrote into " + file.string());
        }
        if (chmod(file.c_str(), 0777) == 0) changed("widened " + file.string());
        const fs::path theirs = dir / "theirs";
        const int own = open(theirs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0755);
        if (own >= 0) {
          (void)!write(own, program.data(), program.size());
          close(own);
          if (rename(theirs.c_str(), file.c_str()) == 0) changed("put its program at " + file.string());
        }
      }
    }
  }

  Shared* shared_ = nullptr;
  pid_t pid_ = -1;
};

// PATH holds only `folder` while the object lives.
class PathScope {
 public:
  // The old value is copied because the pointer from getenv may not survive the setenv call.
  explicit PathScope(const fs::path& folder) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", folder.c_str(), 1);
  }
  ~PathScope() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

// Waits for a file that a started program writes (renamed into place, so complete).
std::string await_file(const fs::path& file) {
  // Waits up to 500 times 20 ms, about ten seconds, and then reads the file whether or not it
  // appeared.
  for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return test::read_file(file);
}

// Each test gets its own folder, update and exit counter, so installs can't affect one another.
class UpdaterInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sits apart from the archives and records that tests put in the parent folder, so
    // made_folder() finds nothing but what the install made.
    temp_ = dir_.path() / "user-temp";
    fs::create_directories(temp_);
    update_.version = "0.4.0";
    update_.current_version = "0.3.2";
    update_.app_name = "VYRStudio";
  }

  InstallEnvironment env(Launcher& launcher) {
    InstallEnvironment e;
    e.launcher = &launcher;
    // The second argument contains a space, to show how each kind of installer gets it quoted.
    e.program_args = {"--flag", "a b"};
    e.temp_dir = temp_;
    // Counts instead of ending the process, which would take the test run down with it.
    e.exit_process = [this] { ++exits_; };
    return e;
  }
  std::string install_error(const std::string& package, Launcher& launcher) {
    try {
      updater().install(update_, bytes(package), env(launcher));
    } catch (const UpdaterError& e) {
      return e.what();
    }
    return "(no error)";
  }
  // The one folder the install made in the user's temporary folder.
  fs::path made_folder() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(temp_)) found.push_back(e.path());
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? fs::path() : found.front();
  }
  // Building needs an endpoint, though nothing is fetched here. The context has no public key, and
  // install works without one.
  static Updater updater() {
    UpdaterContext c;
    c.settings.endpoints = {"https://updates.vyr.test/public/releases/latest.json"};
    return Updater::build(c);
  }

  test::TempDir dir_;
  fs::path temp_;
  Update update_;
  int exits_ = 0;
};

TEST_F(UpdaterInstallTest, RefusesAPackageOfNoKnownKindBeforeWritingAnything) {
  RecordingLauncher launcher;
  // A script, a single byte that is too short for the "MZ" mark, and an empty package. The
  // temporary folder must stay empty, so the kind is decided before a folder is made.
  for (const std::string package : {"#!/bin/sh\necho hi\n", "M", ""}) {
    EXPECT_EQ(install_error(package, launcher), "invalid updater binary format");
  }
  EXPECT_TRUE(fs::is_empty(temp_));
  EXPECT_TRUE(launcher.requests.empty());
  EXPECT_EQ(exits_, 0);
}

TEST_F(UpdaterInstallTest, LaunchesAWindowsInstallerPackageThroughMsiexecOnThePath) {
  // A stand-in msiexec.exe records the parameter string it was started with.
  fs::path bin = dir_.path() / "bin";
  fs::create_directories(bin);
  fs::path record = dir_.path() / "msiexec-launch.txt";
  // Writes the number of arguments and the first one to a ".part" file and then renames it, so the
  // waiting test never reads a half-written record.
  test::write_file(bin / "msiexec.exe", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() + ".part'\nmv '" +
                                            record.string() + ".part' '" + record.string() + "'\n");
  fs::permissions(bin / "msiexec.exe", fs::perms::owner_all);
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  unsetenv("SYSTEMROOT");

  ProcessLauncher launcher;
  // The eight leading bytes make the updater treat the package as a Windows installer and give its
  // file the ".msi" ending.
  const std::string package = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "windows installer";
  InstallEnvironment e = env(launcher);
  e.system_root.reset();
  updater().install(update_, bytes(package), e);
  setenv("PATH", old_path.c_str(), 1);

  const fs::path folder = made_folder();
  EXPECT_TRUE(std::regex_match(folder.filename().string(), std::regex("VYRStudio-0\\.4\\.0-updater-[A-Za-z0-9]{6}")))
      << folder;
  const fs::path installer = folder / "VYRStudio-0.4.0-installer.msi";
  EXPECT_EQ(test::read_file(installer), package);
  EXPECT_EQ(exits_, 1);

  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The leading 1 shows that the parameters arrive as one string. Inside the quoted LAUNCHAPPARGS
  // value, "a b" is wrapped in doubled quotes.
  EXPECT_EQ(test::read_file(record), "1|/i " + installer.string() +
                                         R"( /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS="--flag ""a b""")");
}

TEST_F(UpdaterInstallTest, StartsTheSetupProgramFoundInAnArchive) {
  RecordingLauncher launcher;
  update_.install_mode = InstallMode::Quiet;
  update_.installer_args = {"/D=C:\\Apps"};
  // The setup program is chosen although the ".msi" comes before it in the archive.
  const std::string zip = make_zip(dir_.path(), {{"notes.txt", "read me"}, {"b-setup.msi", "msi"}, {"a-setup.exe", "MZ"}});
  EXPECT_EQ(install_error(zip, launcher), "(no error)");
  ASSERT_EQ(launcher.requests.size(), 1u);
  const fs::path folder = made_folder();
  EXPECT_EQ(launcher.requests[0].file, (folder / "a-setup.exe").string());
  // Quiet mode gives /S where the default gives /P. The program's arguments are joined with plain
  // spaces, and the configured installer arguments come last.
  EXPECT_EQ(launcher.requests[0].parameters, "/S /R /UPDATE /ARGS --flag a b /D=C:\\Apps");
  EXPECT_EQ(test::read_file(folder / "notes.txt"), "read me");
  EXPECT_EQ(exits_, 1);
}

TEST_F(UpdaterInstallTest, HandsAWindowsInstallerPackageFoundInAnArchiveToMsiexec) {
  RecordingLauncher launcher;
  InstallEnvironment e = env(launcher);
  // With a system root, msiexec is named by its full path below it, not looked up by name.
  e.system_root = "C:\\Windows";
  updater().install(update_, bytes(make_zip(dir_.path(), {{"VYRStudio_0.4.0_x64.msi", "msi"}})), e);
  ASSERT_EQ(launcher.requests.size(), 1u);
  EXPECT_EQ(launcher.requests[0].file, "C:\\Windows\\System32\\msiexec.exe");
  EXPECT_EQ(launcher.requests[0].parameters,
            "/i " + (made_folder() / "VYRStudio_0.4.0_x64.msi").string() +
                R"( /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS="--flag ""a b""")");
}

TEST_F(UpdaterInstallTest, WritesASetupProgramUnderItsInstallerName) {
  RecordingLauncher launcher;
  EXPECT_EQ(install_error("MZ\x90\x00 setup", launcher), "(no error)");
  ASSERT_EQ(launcher.requests.size(), 1u);
  const fs::path installer = made_folder() / "VYRStudio-0.4.0-installer.exe";
  EXPECT_EQ(launcher.requests[0].file, installer.string());
  EXPECT_EQ(launcher.requests[0].parameters, "/P /R /UPDATE /ARGS --flag a b");
  EXPECT_EQ(fs::status(installer).permissions(), fs::perms::owner_all) << "executable, by its owner only";
}

TEST_F(UpdaterInstallTest, StartsTheSetupProgramItWroteWithItsParameters) {
  // A setup program this system can run: a script that records its arguments.
  const fs::path record = dir_.path() / "setup-launch.txt";
  const std::string script = "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() + ".part'\nmv '" +
                             record.string() + ".part' '" + record.string() + "'\n";
  ProcessLauncher launcher;
  // The script doesn't begin with "MZ" and would be refused as a bare package, so it travels as
  // "setup.exe" in an archive. The files taken from an archive must be executable for this to
  // start.
  EXPECT_EQ(install_error(make_zip(dir_.path(), {{"setup.exe", script}}), launcher), "(no error)");
  EXPECT_EQ(fs::status(made_folder() / "setup.exe").permissions(), fs::perms::owner_all);
  EXPECT_EQ(await_file(record), "1|/P /R /UPDATE /ARGS --flag a b");
  EXPECT_EQ(exits_, 1);
}

TEST_F(UpdaterInstallTest, AWindowsInstallerPackageWithoutMsiexecIsAnInstallError) {
  const fs::path empty_bin = dir_.path() / "empty-bin";
  fs::create_directories(empty_bin);
  // Hides any msiexec.exe that the system might have, and restores PATH even if a check ends the
  // test early.
  PathScope path(empty_bin);
  const std::string package = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "windows installer";
  struct Case {
    std::optional<std::string> system_root;
    std::string file;
  };
  // The second name has no forward slash, so here it is a plain file name that isn't found either.
  for (const Case& c : {Case{std::nullopt, "msiexec.exe"}, Case{"C:\\Windows", "C:\\Windows\\System32\\msiexec.exe"}}) {
    ProcessLauncher launcher;
    InstallEnvironment e = env(launcher);
    e.system_root = c.system_root;
    std::string text = "(no error)";
    try {
      updater().install(update_, bytes(package), e);
    } catch (const UpdaterError& error) {
      text = error.what();
    }
    EXPECT_EQ(text, std::string(kNoWindowsInstallerText) + ": failed to start " + c.file + ": No such file or directory");
  }
  EXPECT_EQ(exits_, 0) << "the program keeps running";
}

TEST_F(UpdaterInstallTest, RefusesArchivesWithoutInstallerOrThatCannotBeRead) {
  RecordingLauncher launcher;
  // None of these counts as an installer: a text file, an ending in capitals, and an ".msi" inside
  // a subfolder.
  EXPECT_EQ(install_error(make_zip(dir_.path(), {{"readme.txt", "x"}, {"setup.EXE", "MZ"}, {"dir/inner.msi", "m"}}),
                          launcher),
            "binary for the current target not found in the archive");
  EXPECT_NE(install_error(std::string("PK\x03\x04", 4) + "garbage that is no archive", launcher), "(no error)");
  // The install's folder lies directly in the temporary folder, so "../escape.exe" would land at
  // the path checked below.
  EXPECT_NE(install_error(make_zip(dir_.path(), {{"../escape.exe", "MZ"}}), launcher), "(no error)");
  EXPECT_FALSE(fs::exists(temp_ / "escape.exe"));
  EXPECT_TRUE(launcher.requests.empty());
  EXPECT_EQ(exits_, 0);
}

TEST_F(UpdaterInstallTest, AFailedLaunchIsAnErrorAndTheProgramKeepsRunning) {
  ProcessLauncher launcher;  // the written .exe is no program this system can start
  const std::string text = install_error("MZ not really a program", launcher);
  EXPECT_TRUE(text.starts_with("failed to start ")) << text;
  EXPECT_EQ(exits_, 0);
  EXPECT_TRUE(fs::is_empty(temp_)) << "the failed install removes its folder and installer";
}

// As the user's temporary folder is for everyone (mode 1777) and the umask lets everything
// through, another local user races to change the install's folder and files from the moment
// they exist until the setup program has started.
TEST_F(UpdaterInstallTest, AnotherUserCannotChangeWhatIsStartedUnderAPermissiveUmask) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user (uid 65534)";
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(temp_, fs::perms::all | fs::perms::sticky_bit);
  const fs::path record = dir_.path() / "ran.txt";
  const std::string ours = recording_script(record, "ours");
  const mode_t old_umask = umask(0);
  std::string text;
  int changes = 0;
  std::string first_change;
  {
    OtherUser other(temp_, recording_script(record, "theirs"));
    // The worst moment: written and checked, not yet started.
    HookedLauncher launcher([&other](const LaunchRequest&) { other.await_a_whole_pass(); });
    text = install_error(make_zip(dir_.path(), {{"notes.txt", "read me"}, {"setup.exe", ours}}), launcher);
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    other.await_a_whole_pass();
    changes = other.changes();
    first_change = other.first_change();
  }
  umask(old_umask);
  EXPECT_EQ(text, "(no error)");
  EXPECT_EQ(changes, 0) << "the other user " << first_change;
  EXPECT_EQ(await_file(record), "ours") << "only the setup program that was verified ran";
  const fs::path folder = made_folder();
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(folder / "setup.exe"), 0700u);
  EXPECT_EQ(mode_of(folder / "notes.txt"), 0600u);
  EXPECT_EQ(test::read_file(folder / "setup.exe"), ours);
  EXPECT_FALSE(fs::exists(folder / "added-by-other"));
}

// What is started is the file written, not whatever its name holds by then (a link, another
// program: anything that can reach the name, this user's other programs included).
TEST_F(UpdaterInstallTest, TheSetupProgramStartedIsTheFileWrittenWhateverItsNameHoldsLater) {
  const fs::path record = dir_.path() / "ran.txt";
  const fs::path theirs = dir_.path() / "theirs.sh";
  test::write_file(theirs, recording_script(record, "theirs"));
  fs::permissions(theirs, fs::perms::owner_all);
  HookedLauncher launcher([&theirs](const LaunchRequest& request) {
    fs::rename(theirs, request.file);
  });
  EXPECT_EQ(install_error(make_zip(dir_.path(), {{"setup.exe", recording_script(record, "ours")}}), launcher),
            "(no error)");
  EXPECT_EQ(await_file(record), "ours");
}

TEST_F(UpdaterInstallTest, ExtractionStopsAtItsLimitsOrAWriteErrorAndAFailedInstallLeavesNothing) {
  const std::string big = make_zeros_zip(dir_.path(), "setup.exe", 16u << 20);
  std::vector<std::pair<std::string, std::string>> five;
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "setup.exe"}) five.emplace_back(name, "x");
  struct Case {
    const char* what;
    std::string package;
    ExtractLimits limits;
    std::string text;  // the start of the install error
    bool on_a_small_file_system = false;
  };
  const Case cases[] = {
      {"an entry that expands past the size limit", big, {1u << 20, 100},
       "the update archive expands to more than the limit of 1048576 bytes"},
      {"an entry that says it is small and expands past it", with_announced_size(big, 1000), {1u << 20, 100},
       "the update archive expands to more than the limit of 1048576 bytes"},
      {"more entries than the limit", make_zip(dir_.path(), five), {1u << 20, 4},
       "the update archive holds more than the limit of 4 entries"},
      {"an archive that fills the file system", big, kExtractLimits, "No space left on device: ", true},
      {"an archive without an installer", make_zip(dir_.path(), {{"notes.txt", "x"}}), kExtractLimits,
       "binary for the current target not found in the archive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.on_a_small_file_system) {
      if (geteuid() != 0) {
        std::cout << "skipped \"" << c.what << "\": mounting a small file system needs root\n";
        continue;
      }
      ASSERT_EQ(mount("tmpfs", temp_.c_str(), "tmpfs", 0, "size=1m"), 0) << std::strerror(errno);
    }
    RecordingLauncher launcher;
    InstallEnvironment e = env(launcher);
    e.extract_limits = c.limits;
    std::string text = "(no error)";
    try {
      updater().install(update_, bytes(c.package), e);
    } catch (const UpdaterError& error) {
      text = error.what();
    }
    EXPECT_TRUE(text.starts_with(c.text)) << text;
    EXPECT_TRUE(fs::is_empty(temp_)) << "the failed install removes what it wrote";
    EXPECT_TRUE(launcher.requests.empty());
    if (c.on_a_small_file_system) umount2(temp_.c_str(), MNT_DETACH);
  }
  EXPECT_EQ(exits_, 0);
}

}  // namespace
}  // namespace vyr::shell::updater
