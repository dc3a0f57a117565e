/*
 * Checks how the raw argument block is split into strings and how the automation flag is found in
 * the result.
 */
#include "lib/startup_args.hpp"

#include <gtest/gtest.h>

namespace vyr::app {
namespace {

using Args = std::vector<std::string>;

TEST(StartupArgs, SplitsTheKernelsArgumentBlockKeepingEmptyArguments) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes inside the literal. Two in a row give an empty argument,
  // while the last one only ends "x y" and adds nothing.
  EXPECT_EQ(split_argument_block("/usr/bin/vyr-studio\0--automation\0\0x y\0"sv),
            (Args{"/usr/bin/vyr-studio", "--automation", "", "x y"}));
  EXPECT_EQ(split_argument_block(""sv), Args{});
}

TEST(StartupArgs, ReplacesBytesThatAreNotUtf8) {
  using namespace std::string_view_literals;
  // A lone E9 byte becomes the replacement character, EF BF BD, while the valid C3 A9 pairs stay
  // as they are.
  EXPECT_EQ(split_argument_block("vyr\0caf\xE9\0\xC3\xA9t\xC3\xA9\0"sv),
            (Args{"vyr", "caf\xEF\xBF\xBD", "\xC3\xA9t\xC3\xA9"}));
}

TEST(StartupArgs, AutomationOnlyForTheExactFlagAfterTheProgram) {
  const struct {
    Args args;
    bool automation;
  } cases[] = {
      {{"vyr-studio", "--automation"}, true},
      {{"vyr-studio", "file:///a.vyr", "--automation"}, true},
      {{"--automation"}, false},
      {{"vyr-studio", "--Automation"}, false},
      {{"vyr-studio", "--automation=1"}, false},
      {{"vyr-studio"}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(automation_requested(c.args), c.automation) << c.args.size();
}

}  // namespace
}  // namespace vyr::app
