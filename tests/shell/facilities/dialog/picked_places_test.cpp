// What a pick or a drop grants when the place changes afterwards: a folder that another user may
// write, where a link appears at the picked name, or in place of a picked folder, after the user
// chose it. The grant stays with the place as it was picked; the link's target stays forbidden.
// Real folders, links and files; the dialogs answer from the test, drops come through the
// file-system facility, reads and writes go through the same functions as its commands.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "../fs/test_app.hpp"
#include "context/acl/access_authority.hpp"
#include "context/acl/fs_scope.hpp"
#include "shell/facilities/dialog/dialog_plugin.hpp"
#include "shell/facilities/fs/fs_plugin.hpp"
#include "shell/facilities/fs/text_file_access.hpp"
#include "tests/context/acl/fake_path_service.hpp"
#include "../fs/file_text.hpp"

namespace vyr::shell {
namespace {

namespace fs = std::filesystem;
using context::testing::FakePathService;
using testing::file_text;
using testing::put_file;
using testing::Answer;
using testing::json_call;
using testing::make_test_app;
using testing::TestApp;

// The local user who shares the folder; as root the tests act for them with this uid.
constexpr uid_t other_user = 65534;

struct PickingBackend final : DialogBackend {
  std::vector<std::string> picked;
  void open(const std::string&, const OpenDialogRequest&, PathsAnswer answer) override { answer(picked); }
  void save(const std::string&, const SaveDialogRequest&, PathAnswer answer) override { answer(picked.front()); }
  void ask(const std::string&, const AskRequest&, AskAnswer answer) override { answer(false); }
  void message(const std::string&, const MessageRequest&, MessageAnswer answer) override { answer(); }
};

// A user's home with its documents, downloads and desktop folders granted as the program grants
// them, private files in it, a folder outside it, and a shared folder that others may write.
class Box {
 public:
  Box() {
    std::string pattern = (fs::temp_directory_path() / "vyr-picked-XXXXXX").string();
    root = fs::canonical(::mkdtemp(pattern.data()));
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    home = root / "home";
    shared = root / "shared";
    outside = root / "outside";
    for (const char* folder : {"Documents", "Downloads", "Desktop"}) fs::create_directories(home / folder);
    fs::create_directories(outside);
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all);  // 0777, as a team folder often is
    put_file(home / ".bashrc", "RC");
    put_file(home / ".ssh" / "authorized_keys", "KEYS");
    put_file(outside / "secret.txt", "SECRET");

    backend = std::make_shared<PickingBackend>();
    const FakePathService service({{context::BaseDirectory::home, home},
                                   {context::BaseDirectory::document, home / "Documents"},
                                   {context::BaseDirectory::download, home / "Downloads"},
                                   {context::BaseDirectory::desktop, home / "Desktop"}});
    granted = context::granted_fs_scope(authority, service, {});
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<FsPlugin>([scope = granted](AppHandle&, const Invocation&) { return scope; }));
    plugins.push_back(std::make_unique<DialogPlugin>([dialogs = backend](AppHandle&) { return dialogs; }));
    app = make_test_app(std::move(plugins));
  }
  ~Box() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // The user picks `path` in the save dialog, or in the open dialog (a folder when `folder` is
  // set, with everything below it when `recursive` is).
  void pick_to_save(const fs::path& path) { dialog("save", path, Json::object()); }
  void pick_to_open(const fs::path& path) { dialog("open", path, Json::object()); }
  void pick_folder(const fs::path& path, bool recursive) {
    dialog("open", path, {{"directory", true}, {"recursive", recursive}});
  }
  void drop(const fs::path& path) { app.backend->host_->file_drop("main", {path}); }

  Result<std::string> read(const fs::path& path) { return read_text_file(scopes(), path.string()); }
  Result<void> write(const fs::path& path, std::string_view bytes) { return write_text_file(scopes(), path.string(), bytes); }

  // The private files exactly as the box made them.
  void expect_private_files_untouched() const {
    EXPECT_EQ(file_text(home / ".bashrc"), "RC");
    EXPECT_EQ(file_text(home / ".ssh" / "authorized_keys"), "KEYS");
    EXPECT_EQ(file_text(outside / "secret.txt"), "SECRET");
  }

  fs::path root, home, shared, outside;
  context::AccessAuthority authority = context::build_access_authority();
  context::GrantedFsScope granted;
  std::shared_ptr<PickingBackend> backend;
  TestApp app;

 private:
  FsScopes scopes() { return {granted, *app.handle().get_state<context::RuntimeScope>()}; }
  void dialog(const std::string& command, const fs::path& path, Json options) {
    backend->picked = {path.string()};
    Answer answer;
    app.handle().find_plugin("dialog")->handle_command(
        app.handle(), command, json_call("plugin:dialog|" + command, "main", {{"options", std::move(options)}}, answer));
    ASSERT_EQ(answer.wait().payload, path.string());
  }
};

std::string error_of(const Result<void>& result) { return result.ok() ? "(written)" : result.error(); }
std::string text_of(const Result<std::string>& result) {
  return result.ok() ? result.value() : "(failed: " + result.error() + ")";
}
void expect_refused(const Result<std::string>& read, const fs::path& path) {
  EXPECT_EQ(text_of(read), "(failed: forbidden path: " + path.string() + ")");
}
void expect_refused(const Result<void>& write, const fs::path& path) {
  EXPECT_EQ(error_of(write), "forbidden path: " + path.string());
}

// What the other user does in the shared folder, made of plain system calls so that a forked
// child of this threaded process may run it.
struct Change {
  enum class Kind { link, rename, remove } kind;
  std::string from, to;  // link: target, name; rename: old, new; remove: name
};

void apply(const std::vector<Change>& changes, bool exit_on_failure) {
  for (const Change& change : changes) {
    int done = -1;
    switch (change.kind) {
      case Change::Kind::link: done = ::symlink(change.from.c_str(), change.to.c_str()); break;
      case Change::Kind::rename: done = ::rename(change.from.c_str(), change.to.c_str()); break;
      case Change::Kind::remove: done = ::unlink(change.from.c_str()); break;
    }
    if (done != 0) {
      if (exit_on_failure) ::_exit(1);
      ADD_FAILURE() << "the change of " << change.from << " failed";
    }
  }
}

// Runs the changes as the other user when the tests run as root, as this user otherwise.
void as_other_user(const std::vector<Change>& changes) {
  if (::geteuid() != 0) return apply(changes, false);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(other_user) != 0 || ::setuid(other_user) != 0) ::_exit(2);
    apply(changes, true);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's change failed: " << status;
}

Change plant_link(const fs::path& target, const fs::path& name) { return {Change::Kind::link, target, name}; }
Change move_entry(const fs::path& from, const fs::path& to) { return {Change::Kind::rename, from, to}; }
Change remove_entry(const fs::path& name) { return {Change::Kind::remove, name, {}}; }

void new_name_picked_to_save_then_a_link_planted_at_it(Box& box) {
  const fs::path picked = box.shared / "plan.vyr";
  box.pick_to_save(picked);
  as_other_user({plant_link(box.home / ".bashrc", picked)});
  expect_refused(box.write(picked, "<definitions/>"), picked);
  expect_refused(box.read(picked), picked);
  EXPECT_TRUE(fs::is_symlink(picked)) << "nothing was written in the link's place either";
  // The target by its own path is as forbidden as before the pick, and so is a second target.
  expect_refused(box.read(box.home / ".bashrc"), box.home / ".bashrc");
  expect_refused(box.write(box.home / ".bashrc", "evil"), box.home / ".bashrc");
  as_other_user({remove_entry(picked), plant_link(box.home / ".ssh" / "authorized_keys", picked)});
  expect_refused(box.write(picked, "ssh-ed25519 AAAA"), picked);
  expect_refused(box.read(box.home / ".ssh" / "authorized_keys"), box.home / ".ssh" / "authorized_keys");
  expect_refused(box.write(box.home / ".ssh" / "authorized_keys", "evil"), box.home / ".ssh" / "authorized_keys");
  box.expect_private_files_untouched();
  // The pick itself still stands: once the link is gone the name saves as chosen.
  as_other_user({remove_entry(picked)});
  EXPECT_EQ(error_of(box.write(picked, "<definitions/>")), "(written)");
  EXPECT_EQ(file_text(picked), "<definitions/>");
  EXPECT_FALSE(fs::is_symlink(picked));
}

void existing_file_picked_then_replaced_by_a_link(Box& box) {
  const fs::path picked = box.shared / "team.vyr";
  put_file(picked, "TEAM");
  box.pick_to_open(picked);
  EXPECT_EQ(text_of(box.read(picked)), "TEAM");
  const fs::path planted = box.shared / ".team.vyr.new";
  as_other_user({plant_link(box.home / ".bashrc", planted), move_entry(planted, picked)});
  expect_refused(box.read(picked), picked);
  expect_refused(box.write(picked, "evil"), picked);
  expect_refused(box.read(box.home / ".bashrc"), box.home / ".bashrc");
  box.expect_private_files_untouched();
}

// The same for a folder picked in the open dialog and for a dropped one: first a folder inside
// it becomes a link leading out, then the folder itself is swapped for a link to the home folder
// (whose hidden entries no configured pattern admits) and then to the folder outside.
void folder_granted_then_links_planted_inside_and_in_its_place(Box& box, void (*grant)(Box&, const fs::path&)) {
  const fs::path picked = box.shared / "project";
  put_file(picked / "sub" / "step.vyr", "STEP");
  fs::permissions(picked, fs::perms::all);  // the team's folder
  grant(box, picked);
  EXPECT_EQ(text_of(box.read(picked / "sub" / "step.vyr")), "STEP");

  as_other_user({move_entry(picked / "sub", picked / "sub.old"), plant_link(box.home / ".ssh", picked / "sub")});
  expect_refused(box.read(picked / "sub" / "authorized_keys"), picked / "sub" / "authorized_keys");
  expect_refused(box.write(picked / "sub" / "authorized_keys", "evil"), picked / "sub" / "authorized_keys");

  as_other_user({move_entry(picked, box.shared / "project.old"), plant_link(box.home, picked)});
  expect_refused(box.read(picked / ".bashrc"), picked / ".bashrc");
  expect_refused(box.write(picked / ".bashrc", "evil"), picked / ".bashrc");
  expect_refused(box.write(picked / ".ssh" / "authorized_keys", "evil"), picked / ".ssh" / "authorized_keys");
  expect_refused(box.read(box.home / ".bashrc"), box.home / ".bashrc");

  as_other_user({remove_entry(picked), plant_link(box.outside, picked)});
  expect_refused(box.read(picked / "secret.txt"), picked / "secret.txt");
  expect_refused(box.write(picked / "new.vyr", "evil"), picked / "new.vyr");
  expect_refused(box.read(box.outside / "secret.txt"), box.outside / "secret.txt");
  EXPECT_FALSE(fs::exists(box.outside / "new.vyr"));
  box.expect_private_files_untouched();
  // The grant itself stands: with the folder back in its place, it reads as picked.
  as_other_user({remove_entry(picked), move_entry(box.shared / "project.old", picked)});
  EXPECT_EQ(text_of(box.read(picked / "sub.old" / "step.vyr")), "STEP");
}

void folder_picked_in_the_open_dialog(Box& box) {
  folder_granted_then_links_planted_inside_and_in_its_place(
      box, [](Box& b, const fs::path& folder) { b.pick_folder(folder, true); });
}

void folder_dropped(Box& box) {
  folder_granted_then_links_planted_inside_and_in_its_place(box, [](Box& b, const fs::path& folder) { b.drop(folder); });
}

void dropped_file_then_the_link_at_it_retargeted(Box& box) {
  // A link when dropped grants what it led to then, under either name; a file dropped and then
  // swapped for a link grants nothing of the link's target.
  put_file(box.root / "elsewhere" / "real.vyr", "REAL");
  const fs::path alias = box.shared / "alias.vyr";
  as_other_user({plant_link(box.root / "elsewhere" / "real.vyr", alias)});
  box.drop(alias);
  EXPECT_EQ(text_of(box.read(alias)), "REAL");
  EXPECT_EQ(text_of(box.read(box.root / "elsewhere" / "real.vyr")), "REAL");
  as_other_user({remove_entry(alias), plant_link(box.home / ".bashrc", alias)});
  expect_refused(box.read(alias), alias);
  expect_refused(box.write(alias, "evil"), alias);
  EXPECT_EQ(text_of(box.read(box.root / "elsewhere" / "real.vyr")), "REAL") << "the dropped place stays granted";

  const fs::path dropped = box.shared / "dropped.vyr";
  put_file(dropped, "DROPPED");
  box.drop(dropped);
  EXPECT_EQ(text_of(box.read(dropped)), "DROPPED");
  as_other_user({remove_entry(dropped), plant_link(box.outside / "secret.txt", dropped)});
  expect_refused(box.read(dropped), dropped);
  expect_refused(box.write(dropped, "evil"), dropped);
  expect_refused(box.read(box.outside / "secret.txt"), box.outside / "secret.txt");
  box.expect_private_files_untouched();
}

void the_configured_folders_keep_their_rule(Box& box) {
  // Home, documents, downloads and desktop with everything below them, links inside them
  // followed, hidden entries and everything outside refused, with nothing picked or dropped.
  put_file(box.home / "notes.vyr", "NOTES");
  put_file(box.home / "Desktop" / "a" / "b" / "deep.vyr", "DEEP");
  fs::create_symlink(box.home / "Desktop" / "a", box.home / "Documents" / "to-desktop");
  fs::create_symlink(box.home / ".bashrc", box.home / "Documents" / "to-bashrc");
  fs::create_symlink(box.outside, box.home / "Downloads" / "to-outside");
  EXPECT_EQ(text_of(box.read(box.home / "notes.vyr")), "NOTES");
  EXPECT_EQ(text_of(box.read(box.home / "Documents" / "to-desktop" / "b" / "deep.vyr")), "DEEP");
  EXPECT_FALSE(context::check_path(box.granted, context::RuntimeScope{}, box.home)) << "the home folder itself";
  for (const char* folder : {"Documents", "Downloads", "Desktop"}) {
    const fs::path file = box.home / folder / "x" / "new.vyr";
    fs::create_directories(file.parent_path());
    EXPECT_EQ(error_of(box.write(file, folder)), "(written)") << file;
    EXPECT_EQ(text_of(box.read(file)), folder);
  }
  expect_refused(box.read(box.home / ".bashrc"), box.home / ".bashrc");
  expect_refused(box.read(box.home / "Documents" / "to-bashrc"), box.home / "Documents" / "to-bashrc");
  expect_refused(box.write(box.home / "Downloads" / "to-outside" / "x.vyr", "evil"),
                 box.home / "Downloads" / "to-outside" / "x.vyr");
  expect_refused(box.read(box.outside / "secret.txt"), box.outside / "secret.txt");
  expect_refused(box.read(box.shared / "plan.vyr"), box.shared / "plan.vyr");
  expect_refused(box.read(box.root / "home2" / "x.vyr"), box.root / "home2" / "x.vyr");
  // The home folder named through a link is the home folder, as the platform may name it so.
  const fs::path alias = box.root / "alias-home";
  fs::create_symlink(box.home, alias);
  const FakePathService via_alias({{context::BaseDirectory::home, alias}});
  const context::AccessAuthority fresh = context::build_access_authority();
  const context::GrantedFsScope aliased = context::granted_fs_scope(fresh, via_alias, {});
  EXPECT_FALSE(context::check_path(aliased, context::RuntimeScope{}, box.home / "notes.vyr"));
  EXPECT_FALSE(context::check_path(aliased, context::RuntimeScope{}, alias / "notes.vyr"));
  EXPECT_TRUE(context::check_path(aliased, context::RuntimeScope{}, alias / ".bashrc"));
  box.expect_private_files_untouched();
}

TEST(PickedPlaces, AreGrantedAsTheyWereWhenPicked) {
  if (::geteuid() != 0) std::printf("not root: the shared folder's changes are made as this user\n");
  struct Row {
    const char* what;
    void (*run)(Box&);
  };
  const Row rows[] = {
      {"a new name picked to save, then a link planted at it", new_name_picked_to_save_then_a_link_planted_at_it},
      {"an existing file picked, then replaced by a link", existing_file_picked_then_replaced_by_a_link},
      {"a folder picked in the open dialog, then links inside it and in its place", folder_picked_in_the_open_dialog},
      {"a dropped folder, then links inside it and in its place", folder_dropped},
      {"dropped files, then links retargeted or planted at them", dropped_file_then_the_link_at_it_retargeted},
      {"the home, documents, downloads and desktop patterns", the_configured_folders_keep_their_rule},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Box box;
    row.run(box);
  }
}

}  // namespace
}  // namespace vyr::shell
