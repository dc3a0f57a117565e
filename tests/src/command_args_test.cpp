/*
 * Checks how CommandArgs reads named arguments out of a JSON command body and how it words a
 * refusal. Each test builds a reader from a command name, a body and a flag marking a bytes
 * payload, then asks it for keys as numbers, strings or optional strings. A refusal is thrown as
 * InvalidArgs, and a helper turns it into text so that messages can be compared.
 */
#include "lib/command_args.hpp"

#include <gtest/gtest.h>

namespace vyr::app {
namespace {

using nlohmann::json;

// Catches InvalidArgs only, so another exception type escapes and fails the test. A read that does
// not throw gives "(accepted)", which matches no expected message, so a missing refusal shows up
// as a mismatch.
std::string rejection(const std::function<void()>& read) {
  try {
    read();
  } catch (const InvalidArgs& error) {
    return error.what();
  }
  return "(accepted)";
}

TEST(CommandArgs, ReadsNumbersWithOrWithoutFractionAndStrings) {
  const json body = {{"x", 12}, {"y", -3.5}, {"path", "/tmp/a.vyr"}};
  const CommandArgs args("open_file_in_new_window", body, false);
  EXPECT_EQ(args.required_number("x"), 12.0);
  EXPECT_EQ(args.required_number("y"), -3.5);
  EXPECT_EQ(args.required_string("path"), "/tmp/a.vyr");
}

TEST(CommandArgs, OptionalStringReadsMissingAndNullAsNone) {
  EXPECT_EQ(CommandArgs("set_window_file", json::object(), false).optional_string("path"),
            std::nullopt);
  EXPECT_EQ(CommandArgs("set_window_file", json{{"path", nullptr}}, false).optional_string("path"),
            std::nullopt);
  // An empty string counts as a value: it comes back as "", while a missing key and null both read
  // as none.
  EXPECT_EQ(CommandArgs("set_window_file", json{{"path", ""}}, false).optional_string("path"), "");
}

TEST(CommandArgs, RejectionsNameTheArgumentTheCommandAndTheReason) {
  const json body = {{"x", "12"}, {"y", nullptr}, {"n", 5}, {"b", true}, {"f", 1.5}};
  const CommandArgs args("open_new_window", body, false);
  // Each row performs a single read, because a refusal throws and would hide the reads after it.
  const struct {
    std::function<void()> read;
    const char* text;
  } cases[] = {
      {[&] { args.required_number("z"); },
       "invalid args `z` for command `open_new_window`: command open_new_window missing "
       "required key z"},
      {[&] { args.required_number("x"); },
       "invalid args `x` for command `open_new_window`: invalid type: string \"12\", expected a "
       "number"},
      {[&] { args.required_number("y"); },
       "invalid args `y` for command `open_new_window`: invalid type: null, expected a number"},
      {[&] { args.required_string("n"); },
       "invalid args `n` for command `open_new_window`: invalid type: integer `5`, expected a "
       "string"},
      {[&] { args.optional_string("b"); },
       "invalid args `b` for command `open_new_window`: invalid type: boolean `true`, expected a "
       "string"},
      {[&] { args.required_string("f"); },
       "invalid args `f` for command `open_new_window`: invalid type: floating point `1.5`, "
       "expected a string"},
  };
  for (const auto& c : cases) EXPECT_EQ(rejection(c.read), c.text);
}

TEST(CommandArgs, RefusesABytesPayloadAtTheFirstArgumentRead) {
  // The body is null and the flag is true. Without the flag an absent optional key would read as
  // none, so this shows that the payload check comes first.
  const CommandArgs args("set_window_file", json(), true);
  EXPECT_EQ(rejection([&] { args.optional_string("path"); }),
            "invalid args `path` for command `set_window_file`: command set_window_file expected "
            "a value for key path but the IPC call used a bytes payload");
}

TEST(CommandArgs, ANonObjectBodyHasNoKeys) {
  const CommandArgs args("open_new_window", json::array({1, 2}), false);
  EXPECT_NE(rejection([&] { args.required_number("x"); }).find("missing required key x"),
            std::string::npos);
}

}  // namespace
}  // namespace vyr::app
