// Argument reading and its texts, as the program's commands report them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/core/command_args.hpp"

namespace vyr::shell {
namespace {

// Exercises the argument readers, the number conversion and the Invocation itself directly,
// without an application or a window. The helper builds a call with a JSON payload, no headers and
// a null responder, so the reader tests judge the returned Result and not an answer sent to a
// page. The last test builds its own Invocation with a counting responder, because there the
// answer is what matters.
Invocation json_call(const std::string& command, Json args) {
  return Invocation(command, "main", "main", std::move(args), {}, nullptr);
}

TEST(CommandArgs, NamesTheArgumentAndTheCommandInEveryFailure) {
  struct Case {
    Invocation call;
    std::string key;
    std::string text;
  };
  // Asking for y when the payload holds just x names the absent key. In the plugin case the part
  // up to the bar is dropped, so plugin:window|outer_position is reported as outer_position. The
  // last call carries raw bytes, where no key can be looked up.
  const std::vector<Case> cases{
      {json_call("open_new_window", {{"x", 1}}), "y",
       "invalid args `y` for command `open_new_window`: command open_new_window missing required key y"},
      {json_call("open_new_window", {{"x", "12"}}), "x",
       "invalid args `x` for command `open_new_window`: invalid type: string \"12\", expected f64"},
      {json_call("open_new_window", {{"x", nullptr}}), "x",
       "invalid args `x` for command `open_new_window`: invalid type: null, expected f64"},
      {json_call("plugin:window|outer_position", {{"x", true}}), "x",
       "invalid args `x` for command `outer_position`: invalid type: boolean `true`, expected f64"},
      {Invocation("set_window_file", "main", "main", Bytes{1}, {}, nullptr), "x",
       "invalid args `x` for command `set_window_file`: command set_window_file expected a value for "
       "key x but the IPC call used a bytes payload"},
  };
  for (const auto& c : cases) {
    auto got = required_number(c.call, c.key);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error(), c.text);
  }
}

TEST(CommandArgs, ReadsOptionalTextAsNoneWhenMissingOrNull) {
  EXPECT_EQ(optional_string(json_call("c", Json::object()), "path").value(), std::nullopt);
  EXPECT_EQ(optional_string(json_call("c", {{"path", nullptr}}), "path").value(), std::nullopt);
  // An empty string counts as a value and must not be folded into none.
  EXPECT_EQ(optional_string(json_call("c", {{"path", ""}}), "path").value(), std::optional<std::string>(""));
  auto wrong = optional_string(json_call("set_window_file", {{"path", 5}}), "path");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error(),
            "invalid args `path` for command `set_window_file`: invalid type: integer `5`, expected a string");
}

TEST(CommandArgs, SaturatesNumbersIntoThirtyTwoBits) {
  // Fractions are cut toward zero, so -12.9 gives -12 and not -13. Values out of range stop at the
  // nearest limit, and NaN becomes 0. The minimum is written as a subtraction because 2147483648
  // does not fit a 32-bit int.
  const std::vector<std::pair<double, std::int32_t>> cases{
      {12.9, 12}, {-12.9, -12}, {1e12, 2147483647}, {-1e12, -2147483647 - 1},
      {std::numeric_limits<double>::quiet_NaN(), 0}, {2147483647.0, 2147483647}, {0.0, 0}};
  for (const auto& [in, out] : cases) EXPECT_EQ(saturate_to_i32(in), out) << in;
}

TEST(Invocation, AnswersOnceFromAnyThread) {
  int answers = 0;
  Invocation call("c", "main", "main", Json::object(), {{"Path", "/x"}},
                  [&](InvokeAnswer) { ++answers; });
  EXPECT_TRUE(call.resolve(1));
  // The first answer wins: a later reject returns false and does not run the responder, so the
  // count stays 1.
  EXPECT_FALSE(call.reject("late"));
  EXPECT_EQ(answers, 1);
  // The header was given as Path and is found as path, so the lookup ignores case.
  EXPECT_EQ(call.header("path"), "/x");
  EXPECT_EQ(call.header("other"), std::nullopt);
}

}  // namespace
}  // namespace vyr::shell
