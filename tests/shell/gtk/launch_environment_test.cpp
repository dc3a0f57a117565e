// The programs we start (the restarted program, the updater's setup program, the opener's
// handler) get the environment the user started us with, not the variables the program set for
// the toolkit after start-up. Each is started through its real launch path and reports the
// environment it was given. One test in this program: it decides what the user's environment
// was before anything takes note of it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "shell/core/restart_program.hpp"
#include "shell/core/user_environment.hpp"
#include "shell/facilities/opener/url_launcher.hpp"
#include "shell/facilities/updater/launcher.hpp"
#include "shell/gtk/render_mode.hpp"

namespace vyr::shell {
namespace {

namespace fs = std::filesystem;
using Environment = std::map<std::string, std::string>;

Environment parse_environment(const std::string& block) {
  Environment out;
  std::istringstream in(block);
  std::string entry;
  while (std::getline(in, entry, '\0')) {
    const auto equals = entry.find('=');
    if (equals != std::string::npos) out[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  return out;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Where the parent tells the restarted test program (same pid) to report its environment.
fs::path restart_marker(pid_t pid) {
  return fs::temp_directory_path() / ("vyr-restart-probe-" + std::to_string(pid));
}

// This test program, started again by `restart_program` in a forked child: it writes the
// environment it was given beside the marker and ends before any test runs.
const bool kRestartedProbe = [] {
  const fs::path marker = restart_marker(getpid());
  if (!fs::exists(marker)) return false;
  write_file(marker.string() + ".part", read_file("/proc/self/environ"));
  fs::rename(marker.string() + ".part", marker.string() + ".env");
  _exit(0);
}();

std::optional<Environment> await_environment(const fs::path& record) {
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!fs::exists(record)) return std::nullopt;
  return parse_environment(read_file(record));
}

// The user started us without the renderer variable and with a GDK_GL of their own.
struct UserVariable {
  const char* name;
  std::optional<std::string> value;
  const char* set_after_start;  // what the start-up sets on a machine that renders GL in software
};
const UserVariable kUserVariables[] = {
    {gtk::kDisableDmabufVariable, std::nullopt, "1"},
    {gtk::kGdkGlVariable, "gles", "disable"},
};

class LaunchEnvironment : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const auto& variable : kUserVariables) {
      if (variable.value) setenv(variable.name, variable.value->c_str(), 1);
      else unsetenv(variable.name);
    }
    (void)user_environment();  // taken before anything is set, as the program's start-up does
    for (const auto& variable : kUserVariables) setenv(variable.name, variable.set_after_start, 1);

    std::string pattern = (fs::temp_directory_path() / "vyr-launch-env-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    probe_ = folder_ / "probe.sh";
    write_file(probe_, "#!/bin/sh\ncat /proc/$$/environ > \"$1.part\" && mv \"$1.part\" \"$1\"\n");
    fs::permissions(probe_, fs::perms::owner_all);

    // The desktop's handler of a scheme of our own is the probe.
    fs::create_directories(folder_ / "data" / "applications");
    write_file(folder_ / "data" / "applications" / "vyr-env-probe.desktop",
               "[Desktop Entry]\nType=Application\nName=Environment probe\nNoDisplay=true\n"
               "Exec=" + probe_.string() + " " + (folder_ / "opener.env").string() + " %u\n"
               "MimeType=x-scheme-handler/vyr-env-probe;\n");
    write_file(folder_ / "mimeapps.list",
               "[Default Applications]\nx-scheme-handler/vyr-env-probe=vyr-env-probe.desktop\n");
    setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  static inline fs::path folder_;
  static inline fs::path probe_;
};

std::optional<Environment> restarted() {
  int gate[2];
  if (pipe(gate) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(gate[1]);
    char go = 0;
    if (read(gate[0], &go, 1) == 1) restart_program();
    _exit(1);
  }
  close(gate[0]);
  const fs::path marker = restart_marker(child);
  write_file(marker, "");
  (void)!write(gate[1], "x", 1);
  close(gate[1]);
  int status = 0;
  waitpid(child, &status, 0);
  auto environment = await_environment(marker.string() + ".env");
  std::error_code ignored;
  fs::remove(marker, ignored);
  fs::remove(marker.string() + ".env", ignored);
  return environment;
}

TEST_F(LaunchEnvironment, EveryProgramWeStartGetsTheRenderingVariablesAsTheUserHadThem) {
  struct Path {
    const char* what;
    std::function<std::optional<Environment>()> start;
  };
  const Path paths[] = {
      // First, while this test process has no other thread: it forks.
      {"the restarted program", restarted},
      {"the updater's setup program",
       [] {
         updater::ProcessLauncher launcher;
         launcher.launch({probe_.string(), (folder_ / "setup.env").string()});
         return await_environment(folder_ / "setup.env");
       }},
      {"the opener's handler",
       [] {
         auto launched = make_platform_url_launcher()->launch("vyr-env-probe://mail");
         EXPECT_TRUE(launched.ok()) << launched.error();
         return await_environment(folder_ / "opener.env");
       }},
  };
  for (const Path& path : paths) {
    const auto environment = path.start();
    ASSERT_TRUE(environment) << path.what << " did not report its environment";
    for (const auto& variable : kUserVariables) {
      const auto given = environment->find(variable.name);
      const std::optional<std::string> got =
          given == environment->end() ? std::nullopt : std::optional<std::string>(given->second);
      EXPECT_EQ(got, variable.value) << path.what << ": " << variable.name;
    }
  }
}

}  // namespace
}  // namespace vyr::shell
