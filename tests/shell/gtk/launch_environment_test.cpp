// The programs we start (the restarted program, the updater's setup program, the opener's
// handler) get the environment the user started us with, not the variables the program set for
// the toolkit after start-up nor the start-up token the toolkit took; they get none of our
// descriptors but standard input, output and error; and a restart leaves no zombie behind. Each
// is started through its real launch path and reports what it was given. One test program: it
// decides what the user's environment was before anything takes note of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "launch_report.hpp"
#include "shell/core/restart_program.hpp"
#include "shell/core/user_environment.hpp"
#include "shell/facilities/opener/url_launcher.hpp"
#include "shell/facilities/updater/launcher.hpp"
#include "shell/gtk/render_mode.hpp"

namespace vyr::shell {
namespace {

namespace fs = std::filesystem;
using test::LaunchReport;

constexpr const char* kRestartReportVariable = "VYR_TEST_RESTART_REPORT";

// This test program, started again by `restart_program`: it reports what it was given and ends
// before any test runs. It first waits for the short-lived child its predecessor left, so that a
// zombie it inherited shows.
const bool kRestartedProbe = [] {
  const char* record = std::getenv(kRestartReportVariable);
  if (record == nullptr) return false;
  const fs::path stray_file = fs::path(record).parent_path() / "stray.pid";
  const std::string stray = test::slurp(stray_file);
  for (int i = 0; i < 500 && !stray.empty(); ++i) {
    const std::string stat = test::slurp("/proc/" + stray + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  test::write_launch_report(record);
  _exit(0);
}();

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::optional<LaunchReport> await_report(const fs::path& record) {
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!fs::exists(record)) return std::nullopt;
  return test::parse_launch_report(test::slurp(record));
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

struct Started {
  const char* what;
  std::optional<LaunchReport> report;
};

class LaunchEnvironment : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "vyr-launch-env-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;

    for (const auto& variable : kUserVariables) {
      if (variable.value) setenv(variable.name, variable.value->c_str(), 1);
      else unsetenv(variable.name);
    }
    setenv("DESKTOP_STARTUP_ID", "vyr-test-startup-token", 1);
    setenv(kRestartReportVariable, (folder_ / "restart.report").c_str(), 1);
    (void)user_environment();  // taken before anything is set, as the program's start-up does
    for (const auto& variable : kUserVariables) setenv(variable.name, variable.set_after_start, 1);
    unsetenv("DESKTOP_STARTUP_ID");  // as the toolkit does when it takes the token
    unsetenv(kRestartReportVariable);

    // Descriptors opened without close-on-exec, as the toolkit's libraries leave some.
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    leaked_ = {open("/dev/null", O_RDONLY), pipe_ends[0], pipe_ends[1]};

    // The desktop's handler of a scheme of our own is the probe.
    fs::create_directories(folder_ / "data" / "applications");
    write_file(folder_ / "data" / "applications" / "vyr-env-probe.desktop",
               "[Desktop Entry]\nType=Application\nName=Environment probe\nNoDisplay=true\n"
               "Exec=" VYR_LAUNCH_PROBE " " + (folder_ / "opener.report").string() + " %u\n"
               "MimeType=x-scheme-handler/vyr-env-probe;\n");
    write_file(folder_ / "mimeapps.list",
               "[Default Applications]\nx-scheme-handler/vyr-env-probe=vyr-env-probe.desktop\n");
    setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);

    // First, while this test process has no other thread: it forks.
    started_.push_back({"the restarted program", restarted()});
    started_.push_back({"the updater's setup program", [] {
                          const int probe = open(VYR_LAUNCH_PROBE, O_RDONLY | O_CLOEXEC);
                          updater::ProcessLauncher launcher;
                          launcher.launch({VYR_LAUNCH_PROBE, (folder_ / "setup.report").string(), probe});
                          close(probe);
                          return await_report(folder_ / "setup.report");
                        }()});
    started_.push_back({"the opener's handler", [] {
                          auto launched = make_platform_url_launcher()->launch("vyr-env-probe://mail");
                          EXPECT_TRUE(launched.ok()) << launched.error();
                          return await_report(folder_ / "opener.report");
                        }()});
  }
  static void TearDownTestSuite() {
    for (int fd : leaked_) close(fd);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // A child of this test leaves a child of its own that ends a moment later, and restarts.
  static std::optional<LaunchReport> restarted() {
    const pid_t child = fork();
    if (child == 0) {
      const pid_t stray = fork();
      if (stray == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        _exit(0);
      }
      write_file(folder_ / "stray.pid", std::to_string(stray));
      restart_program();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return await_report(folder_ / "restart.report");
  }

  static inline fs::path folder_;
  static inline std::vector<int> leaked_;
  static inline std::vector<Started> started_;
};

TEST_F(LaunchEnvironment, EveryProgramWeStartGetsTheRenderingVariablesAsTheUserHadThem) {
  for (const Started& started : started_) {
    ASSERT_TRUE(started.report) << started.what << " did not report";
    const auto& environment = started.report->environment;
    for (const auto& variable : kUserVariables) {
      const auto given = environment.find(variable.name);
      const std::optional<std::string> got =
          given == environment.end() ? std::nullopt : std::optional<std::string>(given->second);
      EXPECT_EQ(got, variable.value) << started.what << ": " << variable.name;
    }
  }
}

TEST_F(LaunchEnvironment, EveryProgramWeStartGetsOnlyTheStandardStreamsAndNoStartupToken) {
  for (const Started& started : started_) {
    ASSERT_TRUE(started.report) << started.what << " did not report";
    for (const std::string& fd : started.report->fd_targets) {
      EXPECT_LE(std::stoi(fd), 2) << started.what << " was given descriptor " << fd;
    }
    EXPECT_FALSE(started.report->environment.contains("DESKTOP_STARTUP_ID"))
        << started.what << " was given the start-up token the toolkit took";
    EXPECT_EQ(started.report->zombie_children, std::vector<std::string>()) << started.what << " has zombie children";
  }
}

}  // namespace
}  // namespace vyr::shell
