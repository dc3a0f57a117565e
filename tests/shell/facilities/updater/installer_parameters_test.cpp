/*
 * Pins the exact command lines handed to the two kinds of installer. The parameter builders return
 * lists, which join_parameters turns into one text, so quoting has to be right inside each element
 * before the join. Program arguments are escaped only on the Windows Installer side, where they
 * travel inside one quoted property.
 */
#include "shell/facilities/updater/installer_parameters.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::updater {
namespace {

TEST(LaunchAppArgsEscaping, EscapesEachArgumentAsTheInstallerExpects) {
  struct Case {
    const char* arg;
    const char* escaped;
  };
  // Text with a space or quote is wrapped in doubled quotes, and a quote inside it becomes four:
  // say"hi gives ""say""""hi"". For an argument starting with a dash, only the part after the
  // first `=` is wrapped, so --a=b=c d keeps `--a=` bare. Without the dash, as in a=b c, the whole
  // text is wrapped. An empty argument is just the opening and closing pairs.
  const Case cases[] = {
      {"", R"("""")"},
      {"plain", "plain"},
      {"--flag=value", "--flag=value"},
      {"two words", R"(""two words"")"},
      {R"(say"hi)", R"(""say""""hi"")"},
      {"--name=my plan.vyr", R"(--name=""my plan.vyr"")"},
      {"--a=b=c d", R"(--a=""b=c d"")"},
      {R"(-q="x")", R"(-q=""""""x"""""")"},
      {"-no-equals here", R"(""-no-equals here"")"},
      {"a=b c", R"(""a=b c"")"},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_launch_app_arg(c.arg), c.escaped) << c.arg;
}

TEST(InstallerParameters, BuildsTheParameterStringOfEachInstallMode) {
  const std::vector<std::string> program_args = {"--open", "my plan.vyr"};
  const std::vector<std::string> installer_args = {"/log", "x.log"};
  struct Case {
    InstallMode mode;
    const char* setup_program;
    const char* windows_installer;
  };
  // BasicUi gives the setup program neither a mode switch nor /R, while the Windows Installer gets
  // a mode switch in all three rows.
  const Case cases[] = {
      {InstallMode::Passive, "/P /R /UPDATE /ARGS --open my plan.vyr /log x.log",
       R"(/i C:\t\VYRStudio-0.4.0-installer.msi /passive /promptrestart /log x.log AUTOLAUNCHAPP=True LAUNCHAPPARGS="--open ""my plan.vyr""")"},
      {InstallMode::Quiet, "/S /R /UPDATE /ARGS --open my plan.vyr /log x.log",
       R"(/i C:\t\VYRStudio-0.4.0-installer.msi /quiet /promptrestart /log x.log AUTOLAUNCHAPP=True LAUNCHAPPARGS="--open ""my plan.vyr""")"},
      {InstallMode::BasicUi, "/UPDATE /ARGS --open my plan.vyr /log x.log",
       R"(/i C:\t\VYRStudio-0.4.0-installer.msi /qb+ /promptrestart /log x.log AUTOLAUNCHAPP=True LAUNCHAPPARGS="--open ""my plan.vyr""")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(join_parameters(setup_program_parameters(c.mode, program_args, installer_args)), c.setup_program);
    EXPECT_EQ(join_parameters(windows_installer_parameters(c.mode, R"(C:\t\VYRStudio-0.4.0-installer.msi)",
                                                           program_args, installer_args)),
              c.windows_installer);
  }
}

// The property is still written when there is nothing to launch with, and no stray space is left
// where the installer arguments would go.
TEST(InstallerParameters, WithoutArgumentsLaunchAppArgsIsAnEmptyQuotedText) {
  EXPECT_EQ(join_parameters(windows_installer_parameters(InstallMode::Passive, "/tmp/i.msi", {}, {})),
            R"(/i /tmp/i.msi /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS="")");
}

TEST(InstallerParameters, KeepsAnInstallerPathWithASpaceOneParameter) {
  // Element 1 is the path after /i. The quotes belong to the element itself, so they survive the
  // join.
  EXPECT_EQ(windows_installer_parameters(InstallMode::Passive, "/tmp/my temp/i.msi", {}, {})[1],
            "\"/tmp/my temp/i.msi\"");
}

TEST(InstallerParameters, FindsMsiexecUnderSystemRootOrOnThePath) {
  EXPECT_EQ(msiexec_path(std::string(R"(C:\Windows)")), R"(C:\Windows\System32\msiexec.exe)");
  EXPECT_EQ(msiexec_path(std::nullopt), "msiexec.exe");
}

}  // namespace
}  // namespace vyr::shell::updater
