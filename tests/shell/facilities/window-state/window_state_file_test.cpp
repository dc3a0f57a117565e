#include "shell/facilities/window-state/window_state_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>

using namespace vyr::shell;
namespace fs = std::filesystem;

TEST(WindowStateFile, LivesInTheApplicationsConfigFolder) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::optional<fs::path> file;
  };
  // An XDG_CONFIG_HOME that is empty or relative is passed over in favour of ".config" under HOME.
  // With neither variable there is no path at all.
  const Case cases[] = {
      {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/ann"}}, "/cfg/studio.vyr/.window-state.json"},
      {{{"HOME", "/home/ann"}}, "/home/ann/.config/studio.vyr/.window-state.json"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.config/studio.vyr/.window-state.json"},
      {{{"XDG_CONFIG_HOME", "relative/cfg"}, {"HOME", "/home/ann"}}, "/home/ann/.config/studio.vyr/.window-state.json"},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto lookup = [&](const char* name) -> std::optional<std::string> {
      auto it = c.environment.find(name);
      if (it == c.environment.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(window_state_file_path("studio.vyr", lookup), c.file);
  }
}

TEST(WindowStateFile, StoresAndLoadsStatesByLabel) {
  // The process id keeps test runs at the same time apart, and leftovers are removed so that the
  // first save really has to create the folder.
  fs::path folder = fs::temp_directory_path() / ("vyr-window-state-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::path file = folder / "studio.vyr" / kWindowStateFileName;
  WindowStates states{{"main", {10, -20, 1280, 800, false}}, {"window-w1", {40, 50, 900, 600, true}}};

  // An empty result means the save succeeded.
  ASSERT_EQ(store_window_states(file, states), std::nullopt) << "the folder is created on first save";
  EXPECT_EQ(load_window_states(file), states);
  EXPECT_EQ(load_window_states(folder / "missing.json"), WindowStates{});
  fs::remove_all(folder);
}

TEST(WindowStateFile, IgnoresWhatItCannotUse) {
  EXPECT_TRUE(parse_window_states("not json {").empty());
  EXPECT_TRUE(parse_window_states("[1,2]").empty());
  WindowStates states = parse_window_states(R"({
    "main": {"x": 1, "y": 2, "width": 800, "height": 500, "maximized": true},
    "no-size": {"x": 1, "y": 2},
    "zero": {"x": 1, "y": 2, "width": 0, "height": 500},
    "text": {"x": "1", "y": 2, "width": 800, "height": 500},
    "huge": {"x": 99999999999, "y": 2, "width": 800, "height": 500},
    "nested": {"x": [[1]], "y": 2, "width": 800, "height": 500, "more": {"a": [{}]}},
    "flat": 7
  })");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states["main"], (WindowGeometry{1, 2, 800, 500, true}));
}

// What another program or a broken disk can leave in the file's place; none may cost the
// start-up more than a glance, and each gives the default geometry.
TEST(WindowStateFile, PassesOverFilesItCouldNotHaveWritten) {
  fs::path folder = fs::temp_directory_path() / ("vyr-window-state-hostile-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string entry = R"({"main": {"x": 1, "y": 2, "width": 800, "height": 500)";
  const std::size_t under = kMaxWindowStateFileBytes - 256;
  struct Case {
    const char* name;
    std::string text;
    std::uint64_t sparse_size = 0;  // set: the file is this long and holds no data
    WindowStates states;
  };
  const Case cases[] = {
      {"sparse 1 TiB", "", 1ull << 40, {}},
      {"20 MB of [", std::string(20'000'000, '['), 0, {}},
      {"a valid state padded past the limit", entry + "}}" + std::string(kMaxWindowStateFileBytes, ' '), 0, {}},
      {"[ just under the limit", std::string(under, '['), 0, {}},
      {"[ ] nested just under the limit", std::string(under / 2, '[') + std::string(under / 2, ']'), 0, {}},
      {"an entry with a deep extra field",
       entry + R"(, "extra": )" + std::string(under / 2, '[') + std::string(under / 2, ']') + "}}", 0, {}},
  };
  for (const Case& c : cases) {
    const fs::path file = folder / kWindowStateFileName;
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << c.text;
    }
    if (c.sparse_size != 0 && ::truncate(file.c_str(), static_cast<off_t>(c.sparse_size)) != 0) {
      std::printf("skipped \"%s\": this file system takes no file of %llu bytes\n", c.name,
                  static_cast<unsigned long long>(c.sparse_size));
      continue;
    }
    EXPECT_EQ(load_window_states(file), c.states) << c.name;
  }
  fs::remove_all(folder);
}
