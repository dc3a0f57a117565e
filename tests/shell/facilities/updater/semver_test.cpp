/*
 * Checks the SemVer type: its order, the text it refuses and its way back to text. Build metadata
 * takes part in the order, which plain semantic versioning leaves out, so 0.3.2 ranks below
 * 0.3.2+build.1.
 */
#include "shell/facilities/updater/semver.hpp"

#include "shell/facilities/updater/updater_error.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::updater {
namespace {

TEST(SemVer, OrdersVersionsByPrecedenceThenBuildMetadata) {
  // Each version ranks strictly below the next.
  const char* ordered[] = {
      "0.3.2-alpha",   "0.3.2-alpha.1", "0.3.2-alpha.beta", "0.3.2-beta",     "0.3.2-beta.2",
      "0.3.2-beta.11", "0.3.2-rc.1",    "0.3.2",            "0.3.2+build.1",  "0.3.2+build.2",
      "0.3.2+build.10", "0.3.10",       "0.4.0",            "1.0.0",          "18446744073709551615.0.0",
  };
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_LT(SemVer::parse(ordered[i]), SemVer::parse(ordered[i + 1])) << ordered[i] << " < " << ordered[i + 1];
  }
  EXPECT_EQ(SemVer::parse("1.2.3-rc.1+b"), SemVer::parse("1.2.3-rc.1+b"));
}

TEST(SemVer, RefusesTextThatIsNoVersion) {
  // Parts are limited to 64 bits: 99999999999999999999 is refused, while 18446744073709551615 is
  // accepted in the list above. Leading zeros, empty identifiers, a trailing space and non-ASCII
  // letters are refused too.
  const char* bad[] = {"",       "1",       "1.2",      "1.2.3.4", "01.2.3", "1.2.3-",  "1.2.3-01",
                       "1.2.3+", "1.2.3-a..b", "1.2.x", "1.2.3 ",  "v1.2.3", "1.2.3-é", "99999999999999999999.0.0"};
  for (const char* text : bad) EXPECT_THROW(SemVer::parse(text), UpdaterError) << text;
}

TEST(SemVer, RoundTripsTheCanonicalForm) {
  // Both the pre-release and the build part have to survive parsing.
  EXPECT_EQ(SemVer::parse("0.4.0-rc.1+sha.5114f85").to_string(), "0.4.0-rc.1+sha.5114f85");
}

}  // namespace
}  // namespace vyr::shell::updater
