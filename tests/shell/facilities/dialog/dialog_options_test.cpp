/*
 * Parses JSON arguments into open, save, ask and message requests and checks the fields that come
 * out. Absent or null options give defaults, whereas a value of the wrong type throws
 * DialogOptionsError. No dialog is shown; only the readers run.
 */
#include "shell/facilities/dialog/dialog_options.hpp"

#include <gtest/gtest.h>

using namespace vyr::shell;
using nlohmann::json;

TEST(DialogOptions, ReadsThePagesOpenAndSaveOptions) {
  json open_args = json::parse(R"({"options":{"title":"Open Diagram","multiple":false,"filters":[
      {"name":"VYR Studio","extensions":["vyr"]},{"name":"BPMN","extensions":["bpmn"]},
      {"name":"All Files","extensions":["*"]}]}})");
  OpenDialogRequest open = read_open_request(open_args);
  EXPECT_EQ(open.title, "Open Diagram");
  EXPECT_FALSE(open.multiple);
  EXPECT_FALSE(open.directory);
  // ASSERT stops the test here, because the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(open.filters.size(), 3u);
  EXPECT_EQ(open.filters[2].name, "All Files");
  EXPECT_EQ(open.filters[2].extensions, std::vector<std::string>{"*"});

  json save_args = json::parse(R"({"options":{"title":"Save Diagram As","defaultPath":"diagram.vyr",
      "filters":[{"name":"VYR Studio","extensions":["vyr"]},{"name":"BPMN","extensions":["bpmn"]}]}})");
  SaveDialogRequest save = read_save_request(save_args);
  EXPECT_EQ(save.title, "Save Diagram As");
  EXPECT_EQ(save.default_path, "diagram.vyr");
  EXPECT_EQ(save.filters.size(), 2u);
}

TEST(DialogOptions, ReadsAskAndMessageArguments) {
  // The ask fields sit at the top level of the arguments, while message further down keeps its
  // title, kind and okLabel under options.
  AskRequest ask = read_ask_request(json::parse(R"({"message":"Relaunch now?","title":"Update Ready",
      "kind":"info","yesButtonLabel":"Relaunch","noButtonLabel":"Later"})"));
  EXPECT_EQ(ask.message, "Relaunch now?");
  EXPECT_EQ(ask.title, "Update Ready");
  EXPECT_EQ(ask.kind, MessageKind::info);
  EXPECT_EQ(ask.yes_label, "Relaunch");
  EXPECT_EQ(ask.no_label, "Later");

  MessageRequest message = read_message_request(json::parse(
      R"({"message":"Failed","options":{"title":"Update Error","kind":"error","okLabel":"Close"}})"));
  EXPECT_EQ(message.message, "Failed");
  EXPECT_EQ(message.title, "Update Error");
  EXPECT_EQ(message.kind, MessageKind::error);
  EXPECT_EQ(message.ok_label, "Close");
}

TEST(DialogOptions, AbsentAndNullOptionsTakeDefaults) {
  // The inputs cover a missing options member, null in place of the whole arguments, null options
  // and a null title; each must read like a request without options.
  for (const char* args : {"{}", "null", R"({"options":null})", R"({"options":{"title":null}})"}) {
    OpenDialogRequest open = read_open_request(json::parse(args));
    EXPECT_EQ(open.title, "") << args;
    EXPECT_TRUE(open.filters.empty()) << args;
    EXPECT_FALSE(open.multiple) << args;
  }
}

TEST(DialogOptions, RejectsMistypedOptions) {
  // Each row breaks one level of the structure, from the arguments themselves down to one
  // extension inside a filter. The filter that has only a name shows that extensions is required
  // once a filter is given.
  const char* cases[] = {
      R"([1,2])",
      R"({"options":"Open"})",
      R"({"options":{"title":5}})",
      R"({"options":{"multiple":"yes"}})",
      R"({"options":{"filters":{"name":"x"}}})",
      R"({"options":{"filters":[{"name":"x"}]}})",
      R"({"options":{"filters":[{"name":"x","extensions":[1]}]}})",
  };
  for (const char* args : cases) {
    EXPECT_THROW(read_open_request(json::parse(args)), DialogOptionsError) << args;
  }
  EXPECT_THROW(read_ask_request(json::parse(R"({"kind":"question"})")), DialogOptionsError);
}
