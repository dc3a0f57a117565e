// Which loads a window's view may make: its own page again, and nothing else.
#include <gtest/gtest.h>

#include "shell/gtk/gtk_backend.hpp"

namespace vyr::shell::gtk {
namespace {

TEST(PageUrls, OnlyThePageItselfLoadsInItsView) {
  const std::string page = page_url_for("index.html");
  ASSERT_EQ(page, "vyr://localhost/index.html");
  const std::vector<std::pair<std::string, bool>> cases{
      {"vyr://localhost/index.html", true},
      {"vyr://localhost/index.html#top", true},
      {"vyr://localhost/index.html?load=second", true},
      {"file:///home/user/plan.vyr", false},
      {"file:///home/user/", false},
      {"file:///home/user/vyr://localhost/index.html", false},
      {"vyr://localhost/", false},
      {"vyr://localhost/index.html.evil", false},
      {"vyr://localhost/_app/immutable/entry/start.js", false},
      {"vyr://localhost.example/index.html", false},
      {"https://localhost/index.html", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& [uri, same] : cases) EXPECT_EQ(is_page_url(uri, page), same) << uri;
}

// The scheme is matched without regard to case and needs its colon, so plain `about` is no blank
// document. `about:srcdoc` stays excluded when a fragment follows it.
TEST(PageUrls, BlankDocumentsAreTheAboutOnesButAFramesSrcdoc) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"about:blank", true},    {"ABOUT:BLANK", true},       {"about:blank#x", true},
      {"about:config", true},   {"about:srcdoc", false},     {"about:srcdoc#x", false},
      {"about", false},         {"vyr://localhost/", false}, {"data:text/html,x", false},
  };
  for (const auto& [uri, blank] : cases) EXPECT_EQ(is_blank_document_url(uri), blank) << uri;
}

}  // namespace
}  // namespace vyr::shell::gtk
