/*
 * Checks what happens between having a package's bytes and handing over to its installer. The
 * updater recognises the kind of package, writes it into a new folder under the given temporary
 * folder, starts the installer and then asks the program to exit. Tests replace the launcher, the
 * temporary folder and the exit call through the install environment. Some record the launch
 * request, others start real scripts and wait for the file these write. Where an install fails,
 * the exit counter must stay at zero.
 */
#include "shell/facilities/updater/updater.hpp"

#include "shell/facilities/updater/updater_error.hpp"
#include "test_process.hpp"
#include "update_server.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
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
  // The "MZ" start gets the package past the check of its kind, so it is written and fails only
  // when started.
  const std::string text = install_error("MZ not really a program", launcher);
  EXPECT_TRUE(text.starts_with("failed to start ")) << text;
  EXPECT_EQ(exits_, 0);
}

}  // namespace
}  // namespace vyr::shell::updater
