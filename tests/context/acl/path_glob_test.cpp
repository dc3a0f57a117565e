/*
 * Tests PathGlob and escape_glob with tables of pattern, path and expected answer for POSIX and
 * Windows rules, with patterns that must be refused, and with random text. PathGlob::compile
 * returns a variant that holds either the compiled glob or a string with the reason for refusal,
 * so a test has to establish which one it got before reading it. The tables do this through
 * glob_matches, while the refusal and random tests call compile themselves.
 */
#include "context/acl/path_glob.hpp"

#include <gtest/gtest.h>

#include <random>

namespace vyr::context {
namespace {

// A pattern that does not compile is first reported by name, then std::get throws
// std::bad_variant_access, which ends the calling test, so later rows of its table do not run.
bool glob_matches(const char* pattern, const char* path, PathRules rules = posix_path_rules) {
  auto compiled = PathGlob::compile(pattern, rules);
  EXPECT_TRUE(std::holds_alternative<PathGlob>(compiled)) << pattern;
  return std::get<PathGlob>(compiled).matches(path);
}

TEST(PathGlob, MatchesTheThreeFormsOfAScope) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  } cases[] = {
      // V: the folder itself only
      {"/home/u", "/home/u", true},
      {"/home/u", "/home/u/", true},
      {"/home/u", "/home/u/a.txt", false},
      {"/home/u", "/home", false},
      {"/home/u", "/home/user", false},
      // V/*: direct entries only
      {"/home/u/*", "/home/u/a.txt", true},
      {"/home/u/*", "/home/u/.hidden", false},        // hidden entries need a spelled dot
      {"/home/u/.*", "/home/u/.hidden", true},
      {"/home/u/*", "/home/u/d/a.txt", false},
      {"/home/u/*", "/home/u", false},
      // V/**: everything below, not the folder itself
      {"/home/u/**", "/home/u/a.txt", true},
      {"/home/u/**", "/home/u/d/e/f/a.txt", true},
      {"/home/u/**", "/home/u", false},
      {"/home/u/**", "/home/user/a.txt", false},
      {"/home/u/**", "/home", false},
      // "**" in the middle spans zero or more components
      {"/a/**/z", "/a/z", true},
      {"/a/**/z", "/a/b/c/z", true},
      {"/a/**/z", "/a/b/c/y", false},
      // other wildcards
      {"/a/*.txt", "/a/b.txt", true},
      {"/a/*.txt", "/a/b.TXT", false},
      {"/a/?.txt", "/a/b.txt", true},
      {"/a/?.txt", "/a/bc.txt", false},
      {"/a/[bc].txt", "/a/c.txt", true},
      {"/a/[!bc].txt", "/a/c.txt", false},
      {"/a/[a-c].txt", "/a/b.txt", true},
      {"/a/[a-c].txt", "/a/B.txt", false},
      {"/a/*", "a/b", false},                     // relative never matches absolute
      {"rel/*", "rel/x", true},
      // a resolved path holds no "." or ".."; one that does never matches
      {"/home/u/**", "/home/u/../etc/passwd", false},
      {"/home/u/**", "/home/u/./a", false},
      // on POSIX systems "\\" is part of a name and case is significant
      {"/home/u/**", "/home/u\\..\\..\\etc", false},  // a file named "u\\..\\..\\etc" in /home
      {"/home/u/**", "/home/u/x\\..\\y", true},         // one odd file name inside the folder
      {"/home/u/*", "/home\\u\\a.txt", false},         // a file in /, not in /home/u
      {"/home/u/**", "/HOME/U/a.txt", false},
      {"/tmp/a\\b.txt", "/tmp/a\\b.txt", true},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message names
  // the row that failed.
  for (const auto& c : cases) {
    EXPECT_EQ(glob_matches(c.pattern, c.path), c.matches) << c.pattern << " ~ " << c.path;
  }
}

TEST(PathGlob, WindowsRulesTreatBothSeparatorsAlikeAndFoldAsciiLetters) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  } cases[] = {
      {"/home/u/**", "\\home\\u\\a.txt", true},
      {"\\home\\u\\*", "/home/u/a.txt", true},
      {"/home/u/**", "/HOME/U/A.TXT", true},
      {"/home/u/**", "/home/u\\..\\..\\etc", false},
      {"/home/ü/*", "/home/Ü/a", false},  // only A-Z fold
      {"/a/[a-c].txt", "/a/B.txt", true},
      {"/home/u", "/home/user", false},
  };
  // The path "/home/u\..\..\etc" is false here and in the POSIX table for different reasons. Here
  // the backslashes separate, so it contains ".." components; there it is a single odd name
  // directly in /home.
  for (const auto& c : cases) {
    EXPECT_EQ(glob_matches(c.pattern, c.path, windows_path_rules), c.matches)
        << c.pattern << " ~ " << c.path;
  }
}

TEST(PathGlob, ReportsPatternsThatDoNotCompile) {
  // Two rules are broken here: "**" must fill a whole component, and a bracket class must be
  // closed before the pattern ends.
  for (const char* bad : {"/a/**b", "/a/b**", "/a/[bc", "/a/[!"}) {
    auto compiled = PathGlob::compile(bad);
    // ASSERT is needed because std::get in the next line would throw on the other alternative.
    ASSERT_TRUE(std::holds_alternative<std::string>(compiled)) << bad;
    EXPECT_FALSE(std::get<std::string>(compiled).empty());
  }
}

TEST(PathGlob, AnyPatternEitherCompilesOrGivesAReasonAndAnEscapedPathAlwaysMatchesItself) {
  // The fixed seed repeats the same texts in every run, so a failing round can be reproduced.
  // Taking a remainder instead of using a standard distribution also keeps them equal across
  // standard libraries.
  std::mt19937 random(11);
  // Mostly wildcards, brackets and both separators, so that short texts often form special
  // patterns. Lengths run from 0 to 15, which includes empty patterns and paths.
  const std::string alphabet = "/\\*?[]!-ab.";
  auto random_text = [&] {
    std::string text;
    const int length = static_cast<int>(random() % 16);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string pattern = random_text();
    const std::string path = random_text();
    for (PathRules rules : {posix_path_rules, windows_path_rules}) {
      auto compiled = PathGlob::compile(pattern, rules);
      // The answer is dropped on purpose: for arbitrary text the check is only that matches
      // returns. A refused pattern makes get_if return null and is skipped.
      if (auto* glob = std::get_if<PathGlob>(&compiled)) (void)glob->matches(path);
      // This skips a path with a dot anywhere, so a name such as "a.b" is left out as well as
      // whole dot components.
      if (path.find('.') != std::string::npos) continue;  // "." and ".." never match
      auto escaped = PathGlob::compile(escape_glob(path), rules);
      ASSERT_TRUE(std::holds_alternative<PathGlob>(escaped)) << path;
      EXPECT_TRUE(std::get<PathGlob>(escaped).matches(path)) << path;
    }
  }
}

TEST(PathGlob, EscapedPathsStandForThemselves) {
  for (const char* name : {"/tmp/a*b.txt", "/tmp/[draft].vyr", "/tmp/what?.bpmn", "/tmp/x]y", "/tmp/**"}) {
    const std::string pattern = escape_glob(name);
    EXPECT_TRUE(glob_matches(pattern.c_str(), name)) << pattern;
  }
  // The loop above cannot prove the escaping alone, since an unescaped "a*b.txt" also matches
  // itself. These four paths would match the raw patterns, for example "*" taking "XX", so they
  // show that the wildcards have lost their meaning.
  EXPECT_FALSE(glob_matches(escape_glob("/tmp/a*b.txt").c_str(), "/tmp/aXXb.txt"));
  EXPECT_FALSE(glob_matches(escape_glob("/tmp/what?.bpmn").c_str(), "/tmp/whatX.bpmn"));
  EXPECT_FALSE(glob_matches(escape_glob("/tmp/[draft].vyr").c_str(), "/tmp/d.vyr"));
  EXPECT_FALSE(glob_matches(escape_glob("/tmp/**").c_str(), "/tmp/a/b"));
}

}  // namespace
}  // namespace vyr::context
