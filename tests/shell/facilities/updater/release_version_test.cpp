/*
 * Checks the ordering of parsed release versions and the refusal of malformed text. Parsing either
 * returns a version to compare or throws UpdaterError, whose message has to stay short whatever
 * the input was.
 */
#include "shell/facilities/updater/release_version.hpp"

#include "shell/facilities/updater/updater_error.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::updater {
namespace {

TEST(ReleaseVersion, OrdersVersionsByPrecedenceThenBuildMetadata) {
  // Each version ranks strictly below the next.
  const char* ordered[] = {
      "0.3.2-alpha",    "0.3.2-alpha.1", "0.3.2-alpha.beta", "0.3.2-beta",    "0.3.2-beta.2",
      "0.3.2-beta.11",  "0.3.2-rc.1",    "0.3.2",            "0.3.2+build.1", "0.3.2+build.2",
      "0.3.2+build.10", "0.3.10",        "0.4.0",            "1.0.0",         "18446744073709551615.0.0",
  };
  // Comparing neighbours is enough for a list in rising order. Numeric parts compare as numbers,
  // so beta.2 ranks below beta.11 and build.2 below build.10.
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_TRUE(compare_release_versions(parse_release_version(ordered[i]), parse_release_version(ordered[i + 1])) < 0)
        << ordered[i] << " < " << ordered[i + 1];
  }
  EXPECT_TRUE(compare_release_versions(parse_release_version("1.2.3-rc.1+b"), parse_release_version("1.2.3-rc.1+b")) == 0);
}

TEST(ReleaseVersion, RefusesTextThatIsNoVersionWithoutEchoingIt) {
  const std::string huge = std::string(100000, '9') + ".0.0";
  // The last entry borrows the buffer of `huge`, which has to outlive the loop.
  const char* bad[] = {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.3-", "1.2.3-01", "1.2.3+", "1.2.x", "v1.2.3",
                       huge.c_str()};
  for (const char* text : bad) {
    try {
      parse_release_version(text);
      // Records the failure without leaving the test, so the remaining texts are still tried.
      ADD_FAILURE() << text;
    } catch (const UpdaterError& e) {
      EXPECT_LT(std::string(e.what()).size(), 200u);
    }
  }
}

}  // namespace
}  // namespace vyr::shell::updater
