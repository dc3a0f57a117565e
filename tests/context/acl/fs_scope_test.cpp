/*
 * Checks how scope texts turn into path patterns and which paths these let through. Scope values
 * become a GrantedFsScope, through scope_of for hand-written lists or granted_fs_scope for the
 * program's own grants, and check_path judges a path against it together with a RuntimeScope that
 * tests extend with picks and patterns. Most paths lie in a temporary tree, because the answers
 * depend on folders and links that exist on disk. The last tests call the base-directory and
 * requested-path resolvers directly.
 */
#include "context/acl/fs_scope.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "context/acl/path_glob.hpp"
#include "fake_path_service.hpp"
#include "temp_tree.hpp"

namespace vyr::context {
namespace {

namespace fs = std::filesystem;
using testing::FakePathService;
using testing::TempTree;

// Wraps each text in a JSON object with the single key path, the form fs_scope_entry accepts. The
// inner braces are what make it an object.
std::vector<ScopeValue> paths(std::initializer_list<std::string> texts) {
  std::vector<ScopeValue> out;
  for (const auto& text : texts) out.push_back(ScopeValue{{"path", text}});
  return out;
}

// Values for which fs_scope_entry gives nothing are dropped silently, so the scope can hold fewer
// patterns than the lists passed in, or none.
GrantedFsScope scope_of(const PathService& service, const std::vector<ScopeValue>& allow,
                        const std::vector<ScopeValue>& deny = {}) {
  GrantedFsScope scope;
  for (const auto& value : allow) {
    if (auto entry = fs_scope_entry(service, value)) scope.allow.push_back(*entry);
  }
  for (const auto& value : deny) {
    if (auto entry = fs_scope_entry(service, value)) scope.deny.push_back(*entry);
  }
  return scope;
}

// check_path returns a refusal or nothing, so an empty result means admitted. A refusal caused by
// a bad pattern also counts as false here; tests that care about the reason call check_path
// themselves.
bool passes(const GrantedFsScope& scope, const RuntimeScope& runtime, const fs::path& path) {
  return !check_path(scope, runtime, path).has_value();
}

// The program's grants over a home folder with documents and desktop inside it and a
// downloads folder the platform does not have.
class ProgramScope : public ::testing::Test {
 protected:
  ProgramScope()
      : home(tree.dir("home")),
        service({{BaseDirectory::home, home},
                 {BaseDirectory::document, tree.dir("home/Documents")},
                 {BaseDirectory::desktop, tree.dir("home/Desktop")}}),
        granted(granted_fs_scope(authority, service, {})) {}

  // The order of these members matters, as they are initialised from top to bottom: home needs
  // tree, service needs both, and granted needs service and authority.
  TempTree tree;
  fs::path home;
  FakePathService service;
  AccessAuthority authority = build_access_authority();
  GrantedFsScope granted;
  RuntimeScope runtime;
};

TEST_F(ProgramScope, AdmitsTheFourFoldersAndEverythingBelowThem) {
  // The count is checked separately because documents and desktop lie inside home: a path admitted
  // below them could owe that to home's patterns, and a lost pattern would go unnoticed.
  EXPECT_EQ(granted.allow.size(), 6u) << "the downloads patterns are dropped, the rest apply";
  // tree.file creates its file, while paths joined with / need not exist. Both must pass, since a
  // program also saves to new files.
  for (const fs::path& path : {home, tree.file("home/notes.txt"), tree.file("home/Documents/a.vyr"),
                               tree.file("home/Desktop/x/y/z/deep.bpmn"), home / "new.vyr",
                               home / "Documents" / "new-folder" / "new.vyr"}) {
    EXPECT_TRUE(passes(granted, runtime, path)) << path;
  }
}

TEST_F(ProgramScope, RefusesSiblingsParentsAndOtherPlacesWithTheExactText) {
  // homework and home2 begin with the same letters as home, so a plain text prefix test would
  // wrongly admit them.
  for (const fs::path& path : {tree.root(), tree.file("homework/x.vyr"), tree.root() / "home2",
                               fs::path("/etc/passwd"), fs::path("relative.vyr")}) {
    auto refusal = check_path(granted, runtime, path);
    ASSERT_TRUE(refusal) << path;
    // The text quotes the path as it was passed in.
    EXPECT_EQ(refusal->message, "forbidden path: " + path.string());
  }
}

TEST_F(ProgramScope, DotDotAndSymbolicLinksCannotLeadOutOfTheFolders) {
  tree.dir("outside");
  tree.file("outside/secret.txt");
  tree.link("home/link-out", tree.root() / "outside");
  // The target does not exist yet, but a write through the link would create it outside, so the
  // link has to be judged by where it points.
  tree.link("home/dangling", tree.root() / "outside" / "created-by-write.txt");
  tree.link("home/loop-a", home / "loop-b");
  tree.link("home/loop-b", home / "loop-a");
  for (const fs::path& path : {home / ".." / "outside" / "secret.txt",
                               home / "missing" / ".." / ".." / "outside" / "new.txt",
                               home / "link-out" / "secret.txt",
                               home / "missing" / ".." / "link-out" / "secret.txt",
                               home / "missing" / "deeper" / ".." / ".." / "link-out" / "new.txt",
                               home / "link-out" / "new-file.txt",          // does not exist yet
                               home / "link-out" / "a" / "b" / "new.txt",
                               home / "dangling",                          // write would land outside
                               home / "Documents" / "..." / ".." / ".." / ".." / "outside"}) {
    EXPECT_FALSE(passes(granted, runtime, path)) << path;
  }
  // Links and ".." that stay inside are fine; a loop is refused, never followed or hung on.
  tree.link("home/link-in", home / "Documents");
  EXPECT_TRUE(passes(granted, runtime, home / "link-in" / "a.vyr"));
  EXPECT_TRUE(passes(granted, runtime, home / "Documents" / ".." / "b.vyr"));
  EXPECT_TRUE(passes(granted, runtime, home / "Documents" / "x" / ".." / "b.vyr"));
  EXPECT_FALSE(passes(granted, runtime, home / "loop-a"));
}

// The service names home through the link, so the scope texts expand to the alias. Comparing a
// single spelling would fail for one of the two requests.
TEST_F(ProgramScope, AGrantedFolderReachedThroughALinkMatchesInEitherForm) {
  const fs::path alias = tree.link("alias-home", home);
  FakePathService via_alias({{BaseDirectory::home, alias}});
  const GrantedFsScope scope = scope_of(via_alias, paths({"$HOME", "$HOME/**"}));
  EXPECT_TRUE(passes(scope, runtime, alias / "a.txt"));
  EXPECT_TRUE(passes(scope, runtime, home / "a.txt"));
}

TEST_F(ProgramScope, PickedFilesAndFoldersAreAdmittedFromThenOn) {
  const fs::path elsewhere = tree.dir("other-drive");
  const fs::path picked = tree.file("other-drive/[draft] *v2?.vyr");
  // Differs from the picked name just where the glob characters stand, with X for the star and Y
  // for the question mark.
  const fs::path similar = tree.file("other-drive/[draft] Xv2Y.vyr");
  // Refused beforehand, which shows that the pick is what admits the file.
  EXPECT_FALSE(passes(granted, runtime, picked));
  runtime.allow_file(picked);
  EXPECT_TRUE(passes(granted, runtime, picked));
  EXPECT_FALSE(passes(granted, runtime, similar)) << "glob characters of a pick stand for themselves";
  EXPECT_FALSE(passes(granted, runtime, elsewhere / "other.vyr"));

  const fs::path flat = tree.dir("flat");
  // With false, the folder and its direct children are admitted, but nothing deeper.
  runtime.allow_directory(flat, false);
  EXPECT_TRUE(passes(granted, runtime, flat));
  EXPECT_TRUE(passes(granted, runtime, flat / "direct.vyr"));
  EXPECT_FALSE(passes(granted, runtime, flat / "sub" / "deep.vyr"));

  const fs::path deep = tree.dir("deep[1]");
  // Joining an empty name adds a trailing separator, which must not spoil the pattern. An
  // unescaped deep[1] would be a character class matching deep1, hence the last check.
  runtime.allow_directory(deep / "", true);
  EXPECT_TRUE(passes(granted, runtime, deep / "a" / "b" / "c.vyr"));
  EXPECT_FALSE(passes(granted, runtime, tree.root() / "deep1" / "c.vyr"));
}

TEST_F(ProgramScope, DenyPatternsWinOverEveryAllowPattern) {
  const fs::path doc = tree.file("home/Documents/private.vyr");
  runtime.allow_file(doc);
  // forbid_pattern takes glob text, so a literal path is escaped first. The file is now both
  // allowed and forbidden in the same runtime scope, and the refusal must win.
  runtime.forbid_pattern(escape_glob(doc.string()));
  EXPECT_FALSE(passes(granted, runtime, doc));
  // A new runtime scope is needed because the old one already forbids doc and would hide whether
  // the granted deny pattern works.
  RuntimeScope fresh;
  const GrantedFsScope with_deny =
      scope_of(service, paths({"$HOME", "$HOME/**"}), paths({"$DOCUMENT/**"}));
  EXPECT_FALSE(passes(with_deny, fresh, doc));
  EXPECT_TRUE(passes(with_deny, fresh, home / "notes.txt"));
}

// The path itself lies in the granted home folder, yet one broken runtime pattern is enough to
// refuse it. The refusal is reported by the check rather than by allow_pattern.
TEST_F(ProgramScope, APatternThatDoesNotCompileFailsTheCheck) {
  runtime.allow_pattern("/tmp/[unclosed");
  auto refusal = check_path(granted, runtime, home / "a.txt");
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message.rfind("invalid glob pattern: ", 0), 0u);
}

// Eight threads add 50 distinct paths apiece, so a lost insertion would leave fewer than 400
// patterns. The result of check_path is discarded because it runs just to read the scope while
// other threads write.
TEST_F(ProgramScope, TheRuntimeScopeGrowsFromManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value, since the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) runtime.allow_file("/picked/" + std::to_string(t) + "/" + std::to_string(i));
      (void)check_path(granted, runtime, home / "a.txt");
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(runtime.allowed_patterns().size(), 400u);
  EXPECT_TRUE(passes(granted, runtime, "/picked/7/49"));
}

// The three kinds of base-directory scope, the application's combined one and the variables
// without a folder.
TEST(BaseDirectoryScopes, WhatEachKindAdmits) {
  TempTree tree;
  const fs::path home = tree.dir("home");
  tree.file("home/sub/deep.txt");
  FakePathService service({{BaseDirectory::home, home}});
  RuntimeScope runtime;
  struct Case {
    std::vector<ScopeValue> allow;
    fs::path path;
    bool admitted;
  } cases[] = {
      {paths({"$HOME"}), home, true},
      {paths({"$HOME"}), home / "file.txt", false},
      {paths({"$HOME", "$HOME/*"}), home, true},
      {paths({"$HOME", "$HOME/*"}), home / "file.txt", true},
      {paths({"$HOME", "$HOME/*"}), home / "sub" / "deep.txt", false},
      {paths({"$HOME", "$HOME/**"}), home / "sub" / "deep.txt", true},
      {paths({"$HOME", "$HOME/**"}), tree.root(), false},
      {paths({"$HOME/**"}), home, false},
      {paths({"$HOME/../**"}), tree.root() / "x", false},       // ".." in a scope text is dropped
      {paths({"$EXE", "$EXE/**"}), home / "x", false},          // no folder: no pattern
      {paths({"$home/**"}), home / "x", false},                 // variables are upper case
  };
  for (const auto& c : cases) {
    EXPECT_EQ(passes(scope_of(service, c.allow), runtime, c.path), c.admitted)
        << c.allow.front().dump() << " ~ " << c.path;
  }
}

TEST(BaseDirectoryScopes, UnknownVariablesStayLiteralAndMissingFoldersDropOnlyTheirObject) {
  // Just home has a folder, which separates two cases: $LOG is no known variable and stays as
  // text, while $FONT is known but has no folder and gives no entry.
  FakePathService service({{BaseDirectory::home, "/h"}});
  EXPECT_EQ(fs_scope_entry(service, ScopeValue{{"path", "$LOG/**"}})->pattern, "$LOG/**");
  EXPECT_EQ(fs_scope_entry(service, ScopeValue{{"path", "$HOME/**"}})->pattern, "/h/**");
  EXPECT_FALSE(fs_scope_entry(service, ScopeValue{{"path", "$FONT/**"}}));
  // A value needs a path key that holds a string; another key, a number or a bare string gives no
  // entry instead of an exception.
  EXPECT_FALSE(fs_scope_entry(service, ScopeValue{{"url", "$HOME"}}));
  EXPECT_FALSE(fs_scope_entry(service, ScopeValue{{"path", 1}}));
  EXPECT_FALSE(fs_scope_entry(service, ScopeValue("$HOME")));
  FakePathService odd({{BaseDirectory::home, "/weird[home]*"}});
  // Glob characters that come from the folder are put in brackets so they match themselves, while
  // the star written in the scope text keeps its meaning.
  EXPECT_EQ(fs_scope_entry(odd, ScopeValue{{"path", "$HOME/*"}})->pattern, "/weird[[]home[]][*]/*");
}

TEST(ResolveBaseDirectory, ReplacesALeadingVariable) {
  FakePathService service({{BaseDirectory::document, "/home/u/Documents"}});
  // The ".." is dropped without removing the a before it, and the backslash counts as a separator,
  // so a/../b\c.txt becomes a/b/c.txt.
  auto resolved = resolve_base_directory(service, "$DOCUMENT/a/../b\\c.txt");
  EXPECT_EQ(resolved.kind, ResolvedPath::Kind::resolved);
  EXPECT_EQ(resolved.path, "/home/u/Documents/a/b/c.txt");
  EXPECT_EQ(resolve_base_directory(service, "$VIDEO/x").kind, ResolvedPath::Kind::no_folder);
  auto literal = resolve_base_directory(service, "$LOG/x");
  EXPECT_EQ(literal.kind, ResolvedPath::Kind::literal);
  EXPECT_EQ(literal.path, "$LOG/x");
  EXPECT_EQ(base_directory_variables.size(), 23u);
  // The lookup goes by the whole name with its dollar sign, so $LOG is not taken as a short form
  // of $APPLOG.
  EXPECT_FALSE(base_directory_for_variable("$LOG"));
  EXPECT_EQ(base_directory_for_variable("$APPLOG"), BaseDirectory::app_log);
}

// The expected values are built from tree.root(), so that folder must itself be free of links for
// the comparisons to hold.
TEST(ResolveRequestedPath, CanonicalExistingPartLexicalRest) {
  TempTree tree;
  tree.dir("real/inner");
  tree.link("alias", tree.root() / "real");
  tree.link("rel", "real/inner");
  EXPECT_EQ(resolve_requested_path(tree.root() / "alias" / "inner"), tree.root() / "real" / "inner");
  // alias exists and is replaced by real; from new onward nothing exists, so "." and x/.. are
  // removed by text alone.
  EXPECT_EQ(resolve_requested_path(tree.root() / "alias" / "new" / "." / "x" / ".." / "y.txt"),
            tree.root() / "real" / "new" / "y.txt");
  // The link is followed before ".." applies: rel leads to real/inner, whose parent is real.
  // Cancelling rel/.. as text would give z directly under the root of the tree.
  EXPECT_EQ(resolve_requested_path(tree.root() / "rel" / ".." / "z"), tree.root() / "real" / "z");
  // Once new/.. has cancelled out, the path is back on existing ground and alias must be resolved
  // on disk again.
  EXPECT_EQ(resolve_requested_path(tree.root() / "new" / ".." / "alias" / "inner"),
            tree.root() / "real" / "inner");
  EXPECT_EQ(resolve_requested_path(tree.root() / "new" / "x" / ".." / "y"), tree.root() / "new" / "y");
  EXPECT_EQ(resolve_requested_path("/"), fs::path("/"));
  // Climbing above the root stays at the root.
  EXPECT_EQ(resolve_requested_path("/../.."), fs::path("/"));
}

}  // namespace
}  // namespace vyr::context
