/*
 * Checks run_path_command by giving it a command name, JSON arguments and a lookup from variable
 * to folder, then comparing the answer. The answer has two layers: an empty optional stands for a
 * command it does not know, while a filled one holds either a JSON value or an error text. Both
 * tables use the same fixed lookup, so no expected path depends on the machine running the test.
 */
#include "shell/facilities/path/path_operations.hpp"

#include <gtest/gtest.h>

using namespace vyr::shell;

namespace {

// Any variable other than these two yields nullopt, which the `font` row below needs to reach its
// unknown-path error.
std::optional<std::string> folders(std::string_view variable) {
  if (variable == "$HOME") return "/home/ann";
  if (variable == "$DOCUMENT") return "/home/ann/Documents";
  return std::nullopt;
}

}  // namespace

TEST(PathCommands, AnswerFromTheirArguments) {
  struct Case {
    const char* command;
    const char* args;
    Json result;
  };
  // In the join row `..` cancels `x`, leaving /home/ann/flow.vyr; in the normalize row it cancels
  // `a`, and the doubled and trailing slashes go as well.
  const Case cases[] = {
      {"basename", R"({"path":"/home/ann/flow.vyr"})", "flow.vyr"},
      {"basename", R"({"path":"/home/ann/flow.vyr","ext":"vyr"})", "flow"},
      {"basename", R"({"path":"/home/ann/"})", "ann"},
      {"dirname", R"({"path":"/home/ann/flow.vyr"})", "/home/ann"},
      {"extname", R"({"path":"/home/ann/flow.bpmn"})", "bpmn"},
      {"is_absolute", R"({"path":"/home"})", true},
      {"is_absolute", R"({"path":"home"})", false},
      {"join", R"({"paths":["/home","ann","./x","../flow.vyr"]})", "/home/ann/flow.vyr"},
      {"normalize", R"({"path":"/home//ann/./a/../b/"})", "/home/ann/b"},
      {"resolve_directory", R"({"directory":"document"})", "/home/ann/Documents"},
      {"resolve_directory", R"({"directory":"Home","path":"plans/a.vyr"})", "/home/ann/plans/a.vyr"},
  };
  for (const Case& c : cases) {
    auto answer = run_path_command(c.command, Json::parse(c.args), folders);
    // Must stop the test here, since the next lines dereference the optional.
    ASSERT_TRUE(answer.has_value()) << c.command;
    ASSERT_TRUE(answer->ok()) << c.command << " " << c.args << ": " << answer->error();
    EXPECT_EQ(answer->value(), c.result) << c.command << " " << c.args;
  }
}

TEST(PathCommands, FailWithAReason) {
  struct Case {
    const char* command;
    const char* args;
    const char* error;
  };
  const Case cases[] = {
      {"basename", R"({})", "invalid args: `path` must be a text"},
      {"join", R"({"paths":"a"})", "invalid args: `paths` must be a list of texts"},
      {"extname", R"({"path":"/home/ann/README"})", "path has no extension"},
      {"resolve_directory", R"({"directory":"font"})", "unknown path: $FONT has no folder on this platform"},
      {"resolve_directory", R"({"directory":"home","path":"/etc"})", "invalid args: `path` must be relative"},
  };
  for (const Case& c : cases) {
    auto answer = run_path_command(c.command, Json::parse(c.args), folders);
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->ok()) << c.command << " " << c.args;
    EXPECT_EQ(answer->error(), c.error);
  }
  EXPECT_FALSE(run_path_command("delete", Json::object(), folders).has_value());
}
