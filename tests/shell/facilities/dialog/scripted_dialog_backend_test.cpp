/*
 * Runs the scripted dialog backend against real files: a test writes JSON lines to an answers
 * file, asks for dialogs, then checks what reached the callbacks and what was logged. Each dialog
 * takes the next complete line, and a line meant for another kind of dialog is used up and counts
 * as a cancel. Results are read straight after each call, so the callback has to run before the
 * call returns.
 */
#include "shell/facilities/dialog/scripted_dialog_backend.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

using namespace vyr::shell;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class ScriptedDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("vyr-scripted-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    answers_ = folder_ / "answers.jsonl";
    log_ = folder_ / "log.jsonl";
    // The folder name depends only on the process id, so files left by an earlier process with the
    // same id would otherwise be read as this test's answers.
    fs::remove(answers_);
    fs::remove(log_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // backend reads it.
  void script(const std::string& lines) { std::ofstream(answers_) << lines; }
  std::vector<json> logged() const {
    std::vector<json> entries;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) entries.push_back(json::parse(line));
    return entries;
  }
  // The callback writes to a local by reference, so it must not run after this helper has
  // returned.
  std::optional<std::vector<std::string>> open(ScriptedDialogBackend& backend, OpenDialogRequest request = {}) {
    std::optional<std::vector<std::string>> result;
    backend.open("main", request, [&](auto paths) { result = std::move(paths); });
    return result;
  }

  fs::path folder_, answers_, log_;
};

TEST_F(ScriptedDialogs, AnswersInScriptOrderAndLogsWhatWasAsked) {
  // The blank second line is skipped and uses up no dialog: four dialogs match the four answers
  // around it.
  script("{\"save\": \"/tmp/a.vyr\"}\n\n{\"ask\": true}\n{\"open\": [\"/x\", \"/y\"]}\n{\"message\": null}\n");
  ScriptedDialogBackend backend(answers_, log_);

  std::optional<std::string> saved;
  SaveDialogRequest save{"Save Diagram As", {{"VYR Studio", {"vyr"}}}, "diagram.vyr"};
  backend.save("window-w0", save, [&](auto path) { saved = path; });
  bool asked = false;
  backend.ask("main", AskRequest{"Relaunch?", "Update Ready", MessageKind::info, "Relaunch", "Later"},
              [&](bool yes) { asked = yes; });
  auto opened = open(backend);
  bool closed = false;
  backend.message("main", MessageRequest{"Done", "T", MessageKind::error, ""}, [&] { closed = true; });

  EXPECT_EQ(saved, "/tmp/a.vyr");
  EXPECT_TRUE(asked);
  EXPECT_EQ(opened, (std::vector<std::string>{"/x", "/y"}));
  EXPECT_TRUE(closed);

  auto log = logged();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0]["dialog"], "save");
  EXPECT_EQ(log[0]["window"], "window-w0");
  EXPECT_EQ(log[0]["request"]["defaultPath"], "diagram.vyr");
  EXPECT_EQ(log[0]["request"]["filters"][0]["extensions"][0], "vyr");
  EXPECT_EQ(log[1]["request"]["yesButtonLabel"], "Relaunch");
  // The request above names no default answer, so this is the value the struct starts with.
  EXPECT_EQ(log[1]["request"]["defaultAnswer"], "yes");
  EXPECT_EQ(log[3]["request"]["kind"], "error");
}

TEST_F(ScriptedDialogs, CancelsWhenTheScriptIsEmptyOrAnswersAnotherDialog) {
  script("{\"save\": \"/tmp/a.vyr\"}\n");
  ScriptedDialogBackend backend(answers_, log_);

  EXPECT_EQ(open(backend), std::nullopt) << "a save answer does not answer an open dialog";
  EXPECT_EQ(open(backend), std::nullopt) << "an empty script cancels";
  // Starts as true, so only a callback that passes false can make the check below hold.
  bool asked = true;
  backend.ask("main", {}, [&](bool yes) { asked = yes; });
  EXPECT_FALSE(asked);

  auto log = logged();
  ASSERT_EQ(log.size(), 3u);
  // The entry keeps the unmatched line as its raw text, not as a parsed object.
  EXPECT_EQ(log[0]["unexpected"], "{\"save\": \"/tmp/a.vyr\"}");
  EXPECT_TRUE(log[1]["answer"].is_null());
}

TEST_F(ScriptedDialogs, AnswersAppendedDuringTheRunAreTakenOnceComplete) {
  ScriptedDialogBackend backend(answers_, "");
  EXPECT_EQ(open(backend), std::nullopt);
  std::ofstream(answers_, std::ios::app) << "{\"open\": \"/later.vyr\"}";
  EXPECT_EQ(open(backend), std::nullopt) << "a line without its line feed may be half-written";
  // The leading line feed completes the earlier line, so the next two dialogs get "/later.vyr" and
  // then "/next.vyr", each single string arriving as a list of one.
  std::ofstream(answers_, std::ios::app) << "\n{\"open\": \"/next.vyr\"}\n";
  EXPECT_EQ(open(backend), (std::vector<std::string>{"/later.vyr"}));
  EXPECT_EQ(open(backend), (std::vector<std::string>{"/next.vyr"}));
  EXPECT_EQ(open(backend), std::nullopt);
}

}  // namespace
