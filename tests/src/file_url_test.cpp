/*
 * Checks the conversion of file URLs to local paths under Windows and POSIX rules. Both converters
 * are called directly, whatever the platform, and give none for a URL that does not name a usable
 * path.
 */
#include "lib/file_url.hpp"

#include <gtest/gtest.h>

namespace vyr::app {
namespace {

struct UrlCase {
  const char* url;
  std::optional<std::string> path;
};

TEST(WindowsFileUrl, ConvertsDrivesHostsAndEscapes) {
  // Queries and fragments are cut off and escapes decoded, so "c%3A" still counts as a drive. The
  // host localhost is dropped, while another host becomes the start of a network path:
  // server/share/dir turns into \\server\share\dir.
  const UrlCase cases[] = {
      {"file:///C:/Work/a.bpmn", "C:\\Work\\a.bpmn"},
      {"FILE:///C:/Work/a.bpmn", "C:\\Work\\a.bpmn"},
      {"file:///C:/My%20Plans/flow.vyr", "C:\\My Plans\\flow.vyr"},
      {"file://localhost/C:/w/x.vyr", "C:\\w\\x.vyr"},
      {"file:///C:/w/x.bpmn#part", "C:\\w\\x.bpmn"},
      {"file:///C:/w/x.bpmn?q=1", "C:\\w\\x.bpmn"},
      {"file:///c%3A/w/x.vyr", "c:\\w\\x.vyr"},
      {"file:///D%3a/x.vyr", "D:\\x.vyr"},
      {"file://server/share/dir/x.vyr", "\\\\server\\share\\dir\\x.vyr"},
      {"file:///C:/%C3%A9t%C3%A9.vyr", "C:\\\xC3\xA9t\xC3\xA9.vyr"},
      {"file:///w/x.vyr", std::nullopt},           // no drive
      {"file:///1:/x.vyr", std::nullopt},          // a drive is a letter
      {"file://", std::nullopt},                   // no path
      {"file:///C:/%FF.vyr", std::nullopt},        // not UTF-8
      {"file:///C:/%4.vyr", std::nullopt},         // broken escape
      {"https://example.com/C:/x.vyr", std::nullopt},
      {"vyr:C:/x.vyr", std::nullopt},
      {"not a url", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(windows_path_from_file_url(c.url), c.path) << c.url;
}

TEST(PosixFileUrl, ConvertsLocalUrlsOnly) {
  // Here a host other than localhost is refused, since there is no network form to map it to. A
  // decoded zero byte is refused too, because it would end a POSIX path early.
  const UrlCase cases[] = {
      {"file:///home/ann/My%20Plans/flow.vyr", "/home/ann/My Plans/flow.vyr"},
      {"file://localhost/tmp/x.bpmn#part", "/tmp/x.bpmn"},
      {"file:///", "/"},
      {"file://server/share/x.vyr", std::nullopt},
      {"file:///tmp/%00.vyr", std::nullopt},
      {"file:///tmp/%C0%AF.vyr", std::nullopt},  // overlong encoding of '/'
      {"http:///tmp/x.vyr", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(posix_path_from_file_url(c.url), c.path) << c.url;
}

}  // namespace
}  // namespace vyr::app
