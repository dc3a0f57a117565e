// Saves of one file from several windows at the same moment, as the worker pool runs them: one
// after the other, and the file keeps the text of the request that arrived last, whole. Each
// request's ticket is taken in arrival order before its save starts, as the facility does.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shell/facilities/fs/text_file_access.hpp"
#include "file_text.hpp"

namespace vyr::shell {
namespace {

namespace fs = std::filesystem;
using testing::file_text;
using testing::put_file;

struct Home {
  Home() {
    std::string pattern = (fs::temp_directory_path() / "vyr-order-XXXXXX").string();
    root = fs::canonical(::mkdtemp(pattern.data()));
    granted.allow = {{root.string()}, {root.string() + "/**"}};
  }
  ~Home() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  Result<void> write(const fs::path& path, std::string_view bytes, const SaveTicket& ticket) const {
    return write_text_file({granted, runtime}, path.string(), bytes, ticket);
  }
  fs::path root;
  context::GrantedFsScope granted;
  context::RuntimeScope runtime;
};

// 2 MB of one letter per window, so that any mix of two saves shows.
std::string text_of_window(int window) { return std::string(2 << 20, static_cast<char>('a' + window)); }

struct Case {
  const char* what;
  bool hard_linked;  // written in place, through either name
};
const Case kCases[] = {
    {"a file with one name (replaced)", false},
    {"a file with two names (written in place through both)", true},
};

void put_document(const Home& home, const Case& c) {
  const fs::path file = home.root / "plan.vyr";
  fs::remove(home.root / "other.vyr");
  fs::remove(file);
  put_file(file, "the old text");
  if (c.hard_linked) fs::create_hard_link(file, home.root / "other.vyr");
}

TEST(SaveOrder, SavesOfOneFileAtTheSameMomentLeaveTheLastRequestsTextWhole) {
  constexpr int kWindows = 6;
  constexpr int kRounds = 8;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Home home;
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round) {
      put_document(home, c);
      std::vector<std::unique_ptr<SaveTicket>> tickets;
      for (int window = 0; window < kWindows; ++window) tickets.push_back(std::make_unique<SaveTicket>());
      std::latch start(kWindows);
      std::vector<std::thread> saves;
      // One whole object per thread: the bits of a std::vector<bool> share words, and two
      // threads setting neighbours lose one of the writes.
      std::vector<std::string> failures(kWindows);
      // The latest requests start first: arrival order, not the pool's, decides.
      for (int window = kWindows - 1; window >= 0; --window) {
        saves.emplace_back([&, window] {
          const fs::path name = home.root / (c.hard_linked && window % 2 ? "other.vyr" : "plan.vyr");
          const std::string text = text_of_window(window);
          start.arrive_and_wait();
          auto written = home.write(name, text, *tickets[window]);
          if (!written) failures[window] = written.error();
        });
      }
      for (auto& save : saves) save.join();
      for (int window = 0; window < kWindows; ++window) EXPECT_EQ(failures[window], "") << "window " << window;
      const std::string last = text_of_window(kWindows - 1);
      for (const char* name : {"plan.vyr", "other.vyr"}) {
        if (!c.hard_linked && std::string(name) == "other.vyr") continue;
        const std::string text = file_text(home.root / name);
        if (text != last && ++wrong <= 3) {
          ADD_FAILURE() << "round " << round << ": " << name << " holds " << text.size() << " bytes, from '" << text.front()
                        << "' to '" << text.back() << "', not the last request's text ('" << last.front() << "')";
        }
      }
      std::error_code ignored;
      EXPECT_EQ(std::distance(fs::directory_iterator(home.root), fs::directory_iterator()), c.hard_linked ? 2 : 1)
          << "no temporary file or copy stays";
    }
    EXPECT_EQ(wrong, 0) << "of " << kRounds << " rounds";
  }
}

TEST(SaveOrder, AnOlderRequestThatComesToTheFileLastDoesNotWin) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Home home;
    put_document(home, c);
    SaveTicket older;
    SaveTicket newer;
    EXPECT_TRUE(home.write(home.root / "plan.vyr", "the newer text", newer).ok());
    EXPECT_TRUE(home.write(home.root / (c.hard_linked ? "other.vyr" : "plan.vyr"), "the older text", older).ok());
    EXPECT_EQ(file_text(home.root / "plan.vyr"), "the newer text");
    // Later requests save again.
    EXPECT_TRUE(home.write(home.root / "plan.vyr", "a later text", SaveTicket()).ok());
    EXPECT_EQ(file_text(home.root / "plan.vyr"), "a later text");
  }
}

}  // namespace
}  // namespace vyr::shell
