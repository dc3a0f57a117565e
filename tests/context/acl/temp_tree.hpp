/*
 * The constructor creates a uniquely named root, dir, file and link fill it and create missing
 * parent folders first, and the destructor deletes it all. Pass names without a leading slash,
 * since operator/ would let an absolute path replace the root.
 */
#pragma once
// A real folder tree under the system's temporary folder, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vyr::context::testing {

class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vyr-scope-XXXXXX").string();
    // mkdtemp writes the final name into the string it is given. canonical resolves links in the
    // temporary folder's own path, so root() can be compared with resolved paths.
    root_ = std::filesystem::canonical(mkdtemp(pattern.data()));
  }
  ~TempTree() {
    // The error_code overload reports failures without a filesystem_error, which would end the
    // program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would delete the same folder when it is destroyed.
  TempTree(const TempTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path dir(const std::string& relative) const {
    std::filesystem::create_directories(root_ / relative);
    return root_ / relative;
  }
  std::filesystem::path file(const std::string& relative) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << "x";
    return root_ / relative;
  }
  std::filesystem::path link(const std::string& relative, const std::filesystem::path& target) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::filesystem::create_symlink(target, root_ / relative);
    return root_ / relative;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace vyr::context::testing
