// Menu texts in the "&" mnemonic syntax become GTK's "_" form.
#include <gtest/gtest.h>

#include "shell/gtk/menu_bar.hpp"

namespace vyr::shell::gtk {
namespace {

TEST(MenuLabels, TurnAmpersandMnemonicsIntoGtkOnes) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Cu&t", "Cu_t"},
      {"Select &All", "Select _All"},
      {"Save As\u2026", "Save As\u2026"},
      {"Salt && Pepper", "Salt & Pepper"},
      {"snake_case", "snake__case"},
      {"&", "_"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(gtk_mnemonic_label(in), out) << in;
}

}  // namespace
}  // namespace vyr::shell::gtk
