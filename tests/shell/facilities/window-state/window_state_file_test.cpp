/*
 * Checks where window positions are kept and how they are saved and read back. The path comes from
 * environment values passed in by the test, so the real environment plays no part. Unusable
 * content must give fewer or no states instead of an error.
 */
#include "shell/facilities/window-state/window_state_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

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
  // Unusable entries are dropped one by one while "main" survives. "huge" has an x of 99999999999,
  // far above the 2147483647 that fits in 32 bits.
  WindowStates states = parse_window_states(R"({
    "main": {"x": 1, "y": 2, "width": 800, "height": 500, "maximized": true},
    "no-size": {"x": 1, "y": 2},
    "zero": {"x": 1, "y": 2, "width": 0, "height": 500},
    "text": {"x": "1", "y": 2, "width": 800, "height": 500},
    "huge": {"x": 99999999999, "y": 2, "width": 800, "height": 500},
    "flat": 7
  })");
  // Must come before the lookup below, which would add an empty "main" if there were none.
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states["main"], (WindowGeometry{1, 2, 800, 500, true}));
}
