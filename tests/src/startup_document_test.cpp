/*
 * Checks which entry of a URL list find_startup_document turns into a path, with the URL-to-path
 * conversion passed in so that Windows and POSIX rules are tested separately.
 */
#include "lib/startup_document.hpp"

#include "lib/file_url.hpp"

#include <gtest/gtest.h>

namespace vyr::app {
namespace {

TEST(StartupDocument, TakesTheFirstFileUrlNamingADocument) {
  // Extensions match case-sensitively and only at the end, so A.VYR and a.vyr.bak give nothing.
  const struct {
    std::vector<std::string> urls;
    std::optional<std::string> document;
  } cases[] = {
      {{"https://example.com/a.vyr", "file:///C:/Work/a.bpmn", "file:///C:/Work/b.vyr"},
       "C:\\Work\\a.bpmn"},
      {{"file:///C:/Work/A.VYR"}, std::nullopt},
      {{"file:///C:/Work/a.vyr.bak"}, std::nullopt},
      {{"file:///w/x.vyr", "file:///C:/w/y.vyr"}, "C:\\w\\y.vyr"},
      {{"file://host/share/z.bpmn"}, "\\\\host\\share\\z.bpmn"},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find_startup_document(c.urls, windows_path_from_file_url), c.document)
        << (c.urls.empty() ? "" : c.urls.front());
  }
}

TEST(StartupDocument, UsesThePosixFormOnThisPlatform) {
  // The first URL names a host and is passed over, so the second one wins.
  const std::vector<std::string> urls{"file://host/x.vyr", "file:///home/ann/plan.vyr"};
  EXPECT_EQ(find_startup_document(urls, platform_path_from_file_url), "/home/ann/plan.vyr");
}

}  // namespace
}  // namespace vyr::app
