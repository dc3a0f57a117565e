/*
 * Checks decode_utf8_text against a table of well-formed and broken byte strings and the text
 * expected for each.
 */
#include "shell/facilities/fs/utf8_text.hpp"

#include <gtest/gtest.h>

using vyr::shell::decode_utf8_text;

TEST(Utf8Text, DecodesAsABrowserDoes) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // A broken sequence gives one U+FFFD for as far as it was a possible start: E2 80 gives one. In
  // ED A0 80 the A0 may not follow ED, so the three bytes give three.
  const Case cases[] = {
      {"plain ASCII", "<bpmn/>", "<bpmn/>"},
      {"multi-byte letters stay", "Pl\xC3\xA4ne \xE2\x80\x94 \xF0\x9F\x98\x80", "Pl\xC3\xA4ne \xE2\x80\x94 \xF0\x9F\x98\x80"},
      {"leading byte-order mark dropped", "\xEF\xBB\xBFx", "x"},
      {"only the first byte-order mark dropped", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
      {"stray continuation byte", "a\x80" "b", "a" + fffd + "b"},
      {"truncated sequence at the end", "a\xE2\x80", "a" + fffd},
      {"truncated sequence before ASCII", "\xE2\x80z", fffd + "z"},
      {"overlong encoding", "\xC0\xAF", fffd + fffd},
      {"UTF-16 surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
      {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_utf8_text(c.bytes), c.text) << c.what;
}
