/*
 * Checks that an atomic write either replaces the whole file or leaves the old entry in place, and
 * that its temporary file is gone afterwards. Success is an empty optional and failure is an error
 * text. Leftovers are found by counting the entries of a folder that belongs to one test alone,
 * and the last test repeats the checks with two writers that work from an open folder descriptor.
 */
#include "shell/facilities/fs/atomic_file_write.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include "file_text.hpp"

namespace fs = std::filesystem;
using vyr::shell::testing::file_text;
using vyr::shell::testing::put_file;
using vyr::shell::write_file_atomically;

namespace {

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("vyr-atomic-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A leftover from an earlier run would distort the entry counts.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Counts direct children only, so a folder with content counts as one.
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {})); }

  fs::path folder_;
};

TEST_F(AtomicWrite, ReplacesTheContentAndLeavesNoTemporaryFileBehind) {
  fs::path target = folder_ / "flow.vyr";
  // Longer than the replacement, so writing in place without truncating would leave a visible
  // tail.
  std::ofstream(target) << "old content that is longer than the new one";
  ::chmod(target.c_str(), 0640);

  // The explicit length keeps the zero byte: 3 + 1 + 5 = 9. Built from the bare literal, the
  // string would end after "new".
  EXPECT_EQ(write_file_atomically(target, std::string("new\0bytes", 9)), std::nullopt);

  EXPECT_EQ(file_text(target), std::string("new\0bytes", 9));
  EXPECT_EQ(entries(), 1u);
  struct stat info {};
  ::stat(target.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced document keeps its permissions";
}

TEST_F(AtomicWrite, CreatesANewFile) {
  fs::path target = folder_ / "new.bpmn";
  EXPECT_EQ(write_file_atomically(target, "<xml/>"), std::nullopt);
  EXPECT_EQ(file_text(target), "<xml/>");
}

TEST_F(AtomicWrite, AFailedReplaceLeavesTheTargetAndNoTemporaryFile) {
  // A folder in the target's place cannot be replaced by a file: the rename fails after the
  // temporary file was written.
  fs::path target = folder_ / "flow.vyr";
  fs::create_directories(target / "kept");

  auto error = write_file_atomically(target, "replacement");

  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("cannot replace " + target.string()), std::string::npos);
  EXPECT_TRUE(fs::is_directory(target / "kept"));
  // The one entry is the target folder itself; "kept" lies a level deeper and is not counted.
  EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicWrite, ReportsAMissingFolder) {
  auto error = write_file_atomically(folder_ / "missing" / "flow.vyr", "x");
  ASSERT_TRUE(error.has_value());
  // Zero entries also shows that the missing parent folder was not created.
  EXPECT_EQ(entries(), 0u);
}

}  // namespace

namespace {

// Both ways of writing inside an open folder: the unnamed file and, where the file system has
// none, the named temporary file.
TEST_F(AtomicWrite, BothTemporaryFileKindsReplaceAndCreateInsideTheFolder) {
  using Writer = std::optional<std::string> (*)(int, const std::string&, std::string_view, const fs::path&);
  const std::pair<const char*, Writer> writers[] = {
      {"unnamed", vyr::shell::write_file_atomically_at},
      {"named", vyr::shell::write_file_atomically_named_at},
  };
  for (const auto& [kind, write] : writers) {
    SCOPED_TRACE(kind);
    // The second writer needs a fresh folder: with the first one's "fresh.vyr" still there, it
    // would replace a file where it should create one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(folder_ / "flow.vyr") << "old";
    ::chmod((folder_ / "flow.vyr").c_str(), 0640);
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // The name is resolved inside the open folder; the full path after the content is the one
    // error texts show.
    EXPECT_EQ(write(folder, "flow.vyr", "new", folder_ / "flow.vyr"), std::nullopt);
    EXPECT_EQ(write(folder, "fresh.vyr", "fresh", folder_ / "fresh.vyr"), std::nullopt);
    ::close(folder);
    EXPECT_EQ(file_text(folder_ / "flow.vyr"), "new");
    EXPECT_EQ(file_text(folder_ / "fresh.vyr"), "fresh");
    EXPECT_EQ(entries(), 2u) << "no temporary file stays";
    struct stat info {};
    ::stat((folder_ / "flow.vyr").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
  }
}

}  // namespace
