/*
 * Checks what a page gets back from the dialog commands and which files it may read afterwards.
 * The fixture puts the dialog and file-system plugins into one test application, with a canned
 * backend in place of real boxes. A test sets the backend's answer, sends a command and looks at
 * the payload, at the questions recorded and, for picked paths, at whether a read now succeeds.
 * The last two tests build their own application, to cover the question asked on leaving and the
 * answers scripted for automation.
 */
#include "shell/facilities/dialog/dialog_plugin.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "../fs/test_app.hpp"
#include "shell/core/runtime.hpp"
#include "shell/facilities/dialog/scripted_dialog_backend.hpp"
#include "shell/facilities/fs/fs_plugin.hpp"

using namespace vyr::shell;
using namespace vyr::shell::testing;
namespace fs = std::filesystem;

namespace {

// Answers every dialog with what the test set, and remembers what was asked.
struct CannedBackend final : DialogBackend {
  // Nothing set means the user cancelled. `save` takes the first entry, so a list set here must
  // not be empty.
  std::optional<std::vector<std::string>> picked;
  bool yes = false;
  std::vector<std::string> asked;  // "<dialog> <window> <title>"

  // Answers before it returns, as the other dialogs here do, so no thread or event loop is
  // involved.
  void open(const std::string& window, const OpenDialogRequest& request, PathsAnswer answer) override {
    asked.push_back("open " + window + " " + request.title);
    answer(picked);
  }
  void save(const std::string& window, const SaveDialogRequest& request, PathAnswer answer) override {
    asked.push_back("save " + window + " " + request.title);
    answer(picked ? std::optional<std::string>(picked->front()) : std::nullopt);
  }
  void ask(const std::string& window, const AskRequest& request, AskAnswer answer) override {
    asked.push_back("ask " + window + " " + request.title);
    answer(yes);
  }
  void message(const std::string& window, const MessageRequest& request, MessageAnswer answer) override {
    asked.push_back("message " + window + " " + request.title);
    answer();
  }
};

// Given the file-system facility with nothing granted but what the dialogs add.
class DialogPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    root_ = fs::temp_directory_path() / ("vyr-dialog-plugin-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "picked" / "sub");
    backend_ = std::make_shared<CannedBackend>();
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<FsPlugin>([](AppHandle&, const Invocation&) { return vyr::context::GrantedFsScope{}; }));
    // The factory hands out the fixture's own backend, so answers set during a test reach the
    // plugin.
    plugins.push_back(std::make_unique<DialogPlugin>([backend = backend_](AppHandle&) { return backend; }));
    app_ = make_test_app(std::move(plugins));
  }
  void TearDown() override { fs::remove_all(root_); }

  // Picks the plugin by the command's name: those starting with "read" go to the file system, the
  // rest to the dialogs. The plugin is called directly, so the "x" in the command prefix is never
  // used to find it. The command has to be one the plugin knows, because the wait needs an answer.
  InvokeAnswer call(const std::string& command, Json args, const std::string& window = "main") {
    Answer answer;
    Plugin* plugin = app_.handle().find_plugin(command.starts_with("read") ? "fs" : "dialog");
    EXPECT_TRUE(plugin->handle_command(app_.handle(), command, json_call("plugin:x|" + command, window, std::move(args), answer)));
    return answer.wait();
  }
  // Writes the file first, so that a refusal comes from the missing permission and not from a
  // missing file. The parent directory has to exist.
  bool readable(const fs::path& file) {
    std::ofstream(file) << "x";
    return call("read_text_file", {{"path", file.string()}}).ok;
  }
  // Keys in `extra` are added to the default title, or replace it.
  Json open_options(Json extra = Json::object()) {
    Json options = {{"title", "Open Diagram"}};
    options.update(extra);
    return {{"options", options}};
  }

  fs::path root_;
  std::shared_ptr<CannedBackend> backend_;
  // GoogleTest builds a new fixture for each test, so paths admitted in one are not carried into
  // the next.
  TestApp app_;
};

TEST_F(DialogPluginTest, APickedFileIsAnsweredAndReadableButNotItsLookAlikes) {
  // Read as a pattern, this name would match "plan-other1.vyr": `*` would take "-other" and `[1]`
  // the "1". The look-alike must therefore be refused after the pick.
  fs::path picked = root_ / "picked" / "plan*[1].vyr";
  backend_->picked = std::vector<std::string>{picked.string()};

  InvokeAnswer answer = call("open", open_options(), "window-w1");

  // A single pick is answered as a plain string, where `multiple` gives an array.
  EXPECT_EQ(answer.payload, picked.string());
  EXPECT_EQ(backend_->asked, std::vector<std::string>{"open window-w1 Open Diagram"});
  EXPECT_TRUE(readable(picked));
  EXPECT_FALSE(readable(root_ / "picked" / "plan-other1.vyr")) << "glob characters of a picked name stand for themselves";
}

TEST_F(DialogPluginTest, MultiplePicksAnswerAList) {
  backend_->picked = std::vector<std::string>{(root_ / "a.vyr").string(), (root_ / "b.vyr").string()};
  InvokeAnswer answer = call("open", open_options({{"multiple", true}}));
  EXPECT_EQ(answer.payload, Json::array({(root_ / "a.vyr").string(), (root_ / "b.vyr").string()}));
  // Checks the second path, to show that the permission does not stop at the first one picked.
  EXPECT_TRUE(readable(root_ / "b.vyr"));
}

TEST_F(DialogPluginTest, APickedFolderAdmitsItsEntriesOrEverythingBelowIt) {
  backend_->picked = std::vector<std::string>{(root_ / "picked").string()};
  // Without `recursive`, only direct entries are admitted: "picked/direct.vyr" can be read,
  // "picked/sub/deep.vyr" cannot. This half has to come first, because the recursive pick below
  // admits the deep file too.
  call("open", open_options({{"directory", true}}));
  EXPECT_TRUE(readable(root_ / "picked" / "direct.vyr"));
  EXPECT_FALSE(readable(root_ / "picked" / "sub" / "deep.vyr"));

  call("open", open_options({{"directory", true}, {"recursive", true}}));
  EXPECT_TRUE(readable(root_ / "picked" / "sub" / "deep.vyr"));
}

TEST_F(DialogPluginTest, ASavedPathIsAdmittedAndACancelAnswersNull) {
  // A cancelled dialog is a successful call with a null payload, not an error, and it admits
  // nothing. The same path becomes readable once a save dialog has returned it.
  backend_->picked = std::nullopt;
  EXPECT_TRUE(call("save", {{"options", {{"title", "Save Diagram As"}}}}).payload.is_null());
  EXPECT_TRUE(call("open", open_options()).payload.is_null());
  EXPECT_FALSE(readable(root_ / "diagram.vyr"));

  backend_->picked = std::vector<std::string>{(root_ / "diagram.vyr").string()};
  EXPECT_EQ(call("save", {{"options", {{"title", "Save Diagram As"}}}}).payload, (root_ / "diagram.vyr").string());
  EXPECT_TRUE(readable(root_ / "diagram.vyr"));
}

TEST_F(DialogPluginTest, AskAndMessageAnswerTheBox) {
  backend_->yes = true;
  // Here the fields sit directly in the arguments, while `open` and `save` expect them under
  // "options".
  EXPECT_EQ(call("ask", {{"message", "Relaunch?"}, {"title", "Update Ready"}}).payload, true);
  backend_->yes = false;
  EXPECT_EQ(call("ask", {{"message", "Relaunch?"}, {"title", "Update Ready"}}).payload, false);
  InvokeAnswer closed = call("message", {{"message", "Up to date"}, {"title", "No Updates Available"}});
  EXPECT_TRUE(closed.ok);
  // A message has no choice to report, so closing it answers null.
  EXPECT_TRUE(closed.payload.is_null());
  EXPECT_EQ(backend_->asked.back(), "message main No Updates Available");
}

TEST_F(DialogPluginTest, RejectsMistypedOptionsWithoutShowingADialog) {
  // The string "yes" stands where a boolean is required. The empty `asked` list shows that the
  // options are checked before the backend is reached.
  InvokeAnswer answer = call("open", {{"options", {{"multiple", "yes"}}}});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.payload, "invalid args for command `open`: dialog option `multiple` must be true or false");
  EXPECT_TRUE(backend_->asked.empty());
  // An unknown command makes `handle_command` return false. `call` would fail on that and then
  // wait, so the plugin is used directly and the answer is not awaited.
  Answer unknown;
  EXPECT_FALSE(app_.handle().find_plugin("dialog")->handle_command(app_.handle(), "confirm",
                                                                   json_call("plugin:dialog|confirm", "main", {}, unknown)));
}

TEST(DialogPluginLeaving, AsksTheLeaveQuestionOnTheWindowOnlyWhenGivenOne) {
  for (const bool given : {true, false}) {
    auto backend = std::make_shared<CannedBackend>();
    backend->yes = true;
    std::optional<AskRequest> question;
    if (given) question = AskRequest{"Unsaved changes will be lost.", "VYR Studio", MessageKind::warning, "Discard", "Keep"};
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<DialogPlugin>([backend](AppHandle&) { return backend; }, question));
    TestApp app = make_test_app(std::move(plugins));

    std::optional<bool> leave;
    // Returns whether there was a question to ask; the user's choice arrives through the callback.
    const bool asked = app.handle().runtime().ask_to_leave("window-w1", [&](bool yes) { leave = yes; });
    EXPECT_EQ(asked, given);
    EXPECT_EQ(backend->asked, given ? std::vector<std::string>{"ask window-w1 VYR Studio"} : std::vector<std::string>{});
    // Without a question the callback must not run at all, so `leave` stays empty, which differs
    // from an answer of false.
    EXPECT_EQ(leave, given ? std::optional<bool>(true) : std::nullopt);
  }
}

TEST(DialogPluginSelection, AutomationModeAnswersFromTheScript) {
  fs::path answers = fs::temp_directory_path() / ("vyr-dialog-answers-" + std::to_string(::getpid()));
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the plugin is made.
  std::ofstream(answers) << "{\"ask\": true}\n";
  ::setenv(kDialogAnswersVariable, answers.c_str(), 1);
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(make_dialog_plugin());
  TestApp app = make_test_app(std::move(plugins), /*automation=*/true);

  Answer answer;
  app.handle().find_plugin("dialog")->handle_command(app.handle(), "ask",
                                                     json_call("plugin:dialog|ask", "main", {{"message", "?"}}, answer));
  // No canned backend exists here, so true can only come from the script file.
  EXPECT_EQ(answer.wait().payload, true);
  ::unsetenv(kDialogAnswersVariable);
  // The environment belongs to the whole process, so the variable is cleared along with the file
  // to keep later tests from seeing it.
  fs::remove(answers);
}

}  // namespace
