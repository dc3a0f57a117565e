// The catalogue's base-directory scope permissions applied through the path check: what the
// folder-only, direct-entries and recursive kinds admit for every directory word.
#include <gtest/gtest.h>

#include "context/acl/catalogue/permission_catalogue.hpp"
#include "context/acl/fs_scope.hpp"
#include "fake_path_service.hpp"
#include "temp_tree.hpp"

namespace vyr::context {
namespace {

namespace fs = std::filesystem;

// One row of the table below: the word inside a "scope-<word>" permission and what it is expected
// to reach.
struct Word {
  const char* word;
  std::vector<BaseDirectory> directories;  // empty: the path service has no such variable
  bool has_folder;                          // false: the platform has no folder for it
};

// Gives the tests a temporary folder per base-directory variable, a path service that maps
// directories to those folders, and the catalogue whose permissions are tried against them.
class BaseDirectoryPermissions : public ::testing::Test {
 protected:
  BaseDirectoryPermissions() {
    std::map<BaseDirectory, fs::path> folders;
    for (const auto& variable : base_directory_variables) {
      // Drops the leading "$" of the variable, so the folder carries its bare name; the tests
      // rebuild the same path from the tree's root.
      const std::string name(variable.name.substr(1));
      folders[variable.directory] = tree.dir(name);
      tree.file(name + "/direct.txt");
      tree.file(name + "/sub/deep.txt");
    }
    // As on Windows: no folder for these three.
    for (auto missing : {BaseDirectory::executable, BaseDirectory::font, BaseDirectory::runtime}) {
      // Erased after the loop, so the folders still have their place in the tree and a refusal
      // comes from the missing mapping alone.
      folders.erase(missing);
    }
    service = std::make_unique<testing::FakePathService>(folders);
  }

  // Resolves the permission's allowed entries into a scope and asks the path check about one path.
  // An entry that gives no pattern is left out, which is how a word without a folder ends up
  // admitting nothing. An unknown identifier throws from at() and fails the test instead of
  // passing as a refusal.
  bool admits(const std::string& identifier, const fs::path& path) {
    const PermissionEntry& entry = catalogue.manifests.at("fs").permissions.at(identifier);
    GrantedFsScope scope;
    for (const auto& value : *entry.scope_allow) {
      if (auto pattern = fs_scope_entry(*service, value)) scope.allow.push_back(*pattern);
    }
    // The check gives a value when it refuses, hence the negation.
    return !check_path(scope, runtime, path).has_value();
  }

  testing::TempTree tree;
  // A pointer because the folder map it is built from is complete only at the end of the
  // constructor body.
  std::unique_ptr<testing::FakePathService> service;
  const PermissionCatalogue catalogue = build_permission_catalogue();
  const RuntimeScope runtime;
};

TEST_F(BaseDirectoryPermissions, EachKindAdmitsItsShareOfTheFolder) {
  using B = BaseDirectory;
  const std::vector<Word> words{
      {"app", {B::app_config, B::app_data, B::app_local_data, B::app_cache, B::app_log}, true},
      {"appcache", {B::app_cache}, true},   {"appconfig", {B::app_config}, true},
      {"appdata", {B::app_data}, true},     {"applocaldata", {B::app_local_data}, true},
      {"applog", {B::app_log}, true},       {"audio", {B::audio}, true},
      {"cache", {B::cache}, true},          {"config", {B::config}, true},
      {"data", {B::data}, true},            {"desktop", {B::desktop}, true},
      {"document", {B::document}, true},    {"download", {B::download}, true},
      {"exe", {B::executable}, false},      {"font", {B::font}, false},
      {"home", {B::home}, true},            {"localdata", {B::local_data}, true},
      {"log", {}, false},                   {"picture", {B::picture}, true},
      {"public", {B::public_folder}, true}, {"resource", {B::resource}, true},
      {"runtime", {B::runtime}, false},     {"temp", {B::temp}, true},
      {"template", {B::template_folder}, true}, {"video", {B::video}, true},
  };
  // Guards the table against a lost or doubled row, which the loop alone would not notice.
  ASSERT_EQ(words.size(), 25u);
  for (const auto& word : words) {
    const std::string plain = std::string("scope-") + word.word;
    std::vector<fs::path> folders;
    // Looks up the tree folder behind each directory of the word; "app" covers five, and all of
    // them must behave alike.
    for (auto directory : word.directories) {
      for (const auto& variable : base_directory_variables) {
        if (variable.directory == directory) folders.push_back(tree.root() / variable.name.substr(1));
      }
    }
    // "log" has no directory, so it is tried against a path named after its variable, where all
    // the checks below expect a refusal.
    if (folders.empty()) folders.push_back(tree.root() / "LOG");
    for (const auto& folder : folders) {
      // Expected answer wherever the kind would admit the path; for a word without a folder it
      // turns these checks into refusals too.
      const bool f = word.has_folder;
      SCOPED_TRACE(plain + " at " + folder.string());
      EXPECT_EQ(admits(plain + "-index", folder), f);
      // The index kind stops at the folder itself, the plain kind adds direct entries, and the
      // recursive kind reaches deeper ones.
      EXPECT_FALSE(admits(plain + "-index", folder / "direct.txt"));
      EXPECT_EQ(admits(plain, folder), f);
      EXPECT_EQ(admits(plain, folder / "direct.txt"), f);
      EXPECT_FALSE(admits(plain, folder / "sub" / "deep.txt"));
      EXPECT_EQ(admits(plain + "-recursive", folder), f);
      EXPECT_EQ(admits(plain + "-recursive", folder / "sub" / "deep.txt"), f);
      EXPECT_FALSE(admits(plain + "-recursive", tree.root()));
      // The sibling shares the folder's leading text without lying inside it, so a bare prefix
      // comparison would wrongly admit it.
      EXPECT_FALSE(admits(plain + "-recursive", fs::path(folder.string() + "-sibling") / "x"));
    }
  }
}

// Shows why the "log" words reach no folder above: their entries do give patterns, but these still
// begin with the unresolved variable.
TEST_F(BaseDirectoryPermissions, LogPatternsKeepTheirLiteralFirstComponent) {
  for (const char* identifier : {"scope-log", "scope-log-index", "scope-log-recursive"}) {
    const auto& entry = catalogue.manifests.at("fs").permissions.at(identifier);
    for (const auto& value : *entry.scope_allow) {
      auto pattern = fs_scope_entry(*service, value);
      // Stops here on a missing pattern, since the next line dereferences it.
      ASSERT_TRUE(pattern) << identifier;
      // With start position 0, rfind matches at the very beginning or not at all, so this is a
      // prefix test.
      EXPECT_EQ(pattern->pattern.rfind("$LOG", 0), 0u) << identifier;
    }
  }
}

}  // namespace
}  // namespace vyr::context
