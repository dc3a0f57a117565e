/*
 * Checks has_refused_path_shape against a table of slash and backslash paths.
 */
#include "shell/facilities/fs/path_shape.hpp"

#include <gtest/gtest.h>

using vyr::shell::has_refused_path_shape;

TEST(PathShape, RefusesParentStepsMixedSeparatorsAndEmptyPaths) {
  struct Case {
    std::string path;
    bool refused;
  };
  // Two dots count only as a whole component, so my..plans passes. The explicit length 12 keeps
  // the NUL as the last character; a plain literal would end before it.
  const Case cases[] = {
      {"/home/ann/Documents/flow.vyr", false},
      {"/home/ann/my..plans/flow.vyr", false},
      {"/home/ann/.config/x", false},
      {"/home/ann/../bob/flow.vyr", true},
      {"/home/ann/Documents/..", true},
      {"..", true},
      {"C:\\Work\\..\\flow.vyr", true},
      {"/home/ann\\Documents/flow.vyr", true},
      {"C:\\Work\\flow.vyr", false},
      {"", true},
      {std::string("/home/ann/a\0b", 12), true},
  };
  for (const Case& c : cases) EXPECT_EQ(has_refused_path_shape(c.path), c.refused) << c.path;
}
