/*
 * Checks that version text is split into its parts, that text outside the Semantic Versioning
 * grammar is refused, and that parsed versions are ordered. Parsing yields an optional, and
 * ordering works only on parsed values. Ordering and equality are separate relations, which differ
 * on build metadata.
 */
#include "context/config/semver.hpp"

#include <gtest/gtest.h>

namespace vyr::context {
namespace {

TEST(SemVer, ParsesCorePreReleaseAndBuild) {
  // Only the first hyphen opens the pre-release part, and the dots split it: "rc.1-x" gives "rc"
  // and "1-x".
  auto v = parse_semver("1.20.3-rc.1-x+build.007");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 1u);
  EXPECT_EQ(v->minor, 20u);
  EXPECT_EQ(v->patch, 3u);
  EXPECT_EQ(v->pre_release, (std::vector<std::string>{"rc", "1-x"}));
  EXPECT_EQ(v->build, (std::vector<std::string>{"build", "007"}));  // leading zeros fine in build
  EXPECT_EQ(to_string(*v), "1.20.3-rc.1-x+build.007");
  // The largest 64-bit unsigned value must still parse. One more, in the next test, must be
  // refused rather than wrap to 0.
  auto big = parse_semver("18446744073709551615.0.0");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->major, 18446744073709551615u);
}

TEST(SemVer, RejectsWhatTheGrammarForbids) {
  for (const char* text : {"", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.02.3", "1.2.03",
                           "1.2.3-", "1.2.3+", "1.2.3-01", "1.2.3-a..b", "1.2.3-a_b", " 1.2.3",
                           "1.2.3 ", "1.2.-3", "18446744073709551616.0.0", "1.2.3+a+b",
                           "-1.2.3", "1..3"}) {
    EXPECT_FALSE(parse_semver(text)) << text;
  }
}

TEST(SemVer, PrecedenceFollowsTheStandardsExampleChain) {
  // Neighbours pin single rules: a longer list outranks its own prefix, numbers rank below words
  // (alpha.1 before alpha.beta), and numbers compare by value (beta.2 before beta.11, 2.0.0 before
  // 10.0.0).
  const char* chain[] = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                         "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "1.0.1",
                         "1.1.0", "2.0.0", "10.0.0"};
  // Twelve versions give eleven neighbouring pairs, each compared in both directions.
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
    auto lower = parse_semver(chain[i]);
    auto higher = parse_semver(chain[i + 1]);
    ASSERT_TRUE(lower && higher);
    EXPECT_TRUE(compare_precedence(*lower, *higher) < 0) << chain[i] << " < " << chain[i + 1];
    EXPECT_TRUE(compare_precedence(*higher, *lower) > 0) << chain[i + 1] << " > " << chain[i];
  }
}

TEST(SemVer, BuildMetadataDoesNotAffectPrecedenceButEquality) {
  auto a = *parse_semver("0.3.2+one");
  auto b = *parse_semver("0.3.2+two");
  EXPECT_TRUE(compare_precedence(a, b) == 0);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace vyr::context
