// Reading the page script's messages: what is usable, what is answered as malformed.
#include <gtest/gtest.h>

#include <optional>

#include "shell/core/bridge_message.hpp"

namespace vyr::shell {
namespace {

using Kind = ParsedBridgeMessage::Kind;

// One row of the classification table; `name` is printed when the row fails, so a wrong kind can
// be traced to its input.
struct ParseCase {
  const char* name;
  std::string text;
  Kind kind;
};

// The table fixes where `unusable` ends and `malformed` begins: a text whose key and id can both
// be read is malformed whatever else is wrong with it, since an answer can still be addressed. The
// same 1000 nested lists are unusable without a key and malformed with one, and the text cut off
// inside `"payl` is malformed because key and id stand before the cut.
TEST(BridgeMessage, ClassifiesEachShapeOfInput) {
  const std::vector<ParseCase> cases{
      {"json call", R"({"key":"k","id":1,"cmd":"c","payload":{"a":1}})", Kind::ok},
      {"no payload", R"({"key":"k","id":1,"cmd":"c"})", Kind::ok},
      {"raw bytes", R"({"key":"k","id":1,"cmd":"c","raw":"AAEC","headers":{"path":"/x"}})", Kind::ok},
      {"not json", "{oops", Kind::unusable},
      {"array", "[]", Kind::unusable},
      {"no key", R"({"id":1,"cmd":"c"})", Kind::unusable},
      {"key not text", R"({"key":5,"id":1,"cmd":"c"})", Kind::unusable},
      {"no id", R"({"key":"k","cmd":"c"})", Kind::unusable},
      {"fractional id", R"({"key":"k","id":1.5,"cmd":"c"})", Kind::unusable},
      {"negative id", R"({"key":"k","id":-1,"cmd":"c"})", Kind::unusable},
      {"too deep, no key", std::string(R"({"id":1,"cmd":"c","payload":)") + std::string(1000, '[') +
                               std::string(1000, ']') + "}", Kind::unusable},
      {"lone surrogate, no id", R"({"key":"k","cmd":"\ud800"})", Kind::unusable},
      {"too deep", std::string(R"({"key":"k","id":1,"cmd":"c","payload":)") + std::string(1000, '[') +
                       std::string(1000, ']') + "}", Kind::malformed},
      {"lone surrogate", R"({"key":"k","id":1,"cmd":"c","payload":{"s":"\udc00"}})", Kind::malformed},
      {"cut short", R"({"key":"k","id":1,"cmd":"c","payl)", Kind::malformed},
      {"payload a list", R"({"key":"k","id":1,"cmd":"c","payload":[]})", Kind::malformed},
      {"payload a number", R"({"key":"k","id":1,"cmd":"c","payload":5})", Kind::malformed},
      {"page not text", R"({"key":"k","page":7,"id":1,"cmd":"c"})", Kind::malformed},
      {"cmd not text", R"({"key":"k","id":1,"cmd":null})", Kind::malformed},
      {"headers not object", R"({"key":"k","id":1,"cmd":"c","headers":[1]})", Kind::malformed},
      {"raw not text", R"({"key":"k","id":1,"cmd":"c","raw":[1,2]})", Kind::malformed},
      {"raw not base64", R"({"key":"k","id":1,"cmd":"c","raw":"*"})", Kind::malformed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_bridge_message(c.text).kind, c.kind) << c.name;
  }
}

// 5000 opening brackets inside a string are far beyond the nesting limit, so a count that did not
// track string boundaries would refuse this call.
TEST(BridgeMessage, KeepsBracketsInsideStringsOutOfTheNestingCount) {
  const std::string text = std::string(R"({"key":"k","id":1,"cmd":"c","payload":{"s":")") +
                           std::string(5000, '[') + "\"}}";
  auto parsed = parse_bridge_message(text);
  ASSERT_EQ(parsed.kind, Kind::ok);
  // The length check shows that the string arrives whole. `std::get` throws when the body holds
  // the other alternative, hence the ASSERT on the kind before it.
  EXPECT_EQ(std::get<Json>(parsed.message.body)["s"].get<std::string>().size(), 5000u);
}

// "AQL6" is the base64 of the three bytes 1, 2 and 250. A message with `raw` has `Bytes` in its
// body in place of `Json`, and the last byte, above 127, shows that values are not taken as signed
// or as text.
TEST(BridgeMessage, DecodesRawBytesAndHeaders) {
  auto parsed = parse_bridge_message(R"({"key":"k","id":9,"cmd":"w","raw":"AQL6","headers":{"path":"/a b"}})");
  ASSERT_EQ(parsed.kind, Kind::ok);
  EXPECT_EQ(parsed.message.id, 9u);
  EXPECT_EQ(std::get<Bytes>(parsed.message.body), (Bytes{1, 2, 250}));
  EXPECT_EQ(parsed.message.headers.at("path"), "/a b");
}

// A payload of `depth` nested lists.
std::string nested_call(std::size_t depth) {
  // The payload object is itself the first level, so `depth - 1` lists go inside it: a depth of
  // 256 gives the object and 255 lists. `depth` must be at least 1, as the unsigned subtraction
  // would wrap at 0.
  return std::string(R"({"key":"k","id":4,"cmd":"c","payload":{"a":)") + std::string(depth - 1, '[') +
         std::string(depth - 1, ']') + "}}";
}

// A call whose text takes exactly `size` bytes.
std::string call_of_size(std::size_t size) {
  // The fixed text around the filler takes 47 bytes, 44 here and 3 in the tail, so a `size` of 100
  // leaves 53 letters. A `size` below 47 would wrap the unsigned subtraction.
  std::string text = R"({"key":"k","id":4,"cmd":"c","payload":{"s":")";
  const std::string tail = "\"}}";
  text.append(size - text.size() - tail.size(), 'a');
  return text + tail;
}

TEST(BridgeMessage, NamesWhyACallCannotBeReadWhenItsKeyAndIdCan) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // empty: read as a call
  };
  const std::string limit = std::to_string(kMaxBridgeMessageBytes);
  const std::vector<Case> cases{
      {"at the size limit", call_of_size(kMaxBridgeMessageBytes), ""},
      {"a byte over it", call_of_size(kMaxBridgeMessageBytes + 1),
       "invalid bridge message: the message takes " + std::to_string(kMaxBridgeMessageBytes + 1) +
           " bytes, more than the " + limit + " bytes the bridge carries"},
      {"arguments at the nesting limit", nested_call(kMaxBridgeNesting), ""},
      {"a level deeper", nested_call(kMaxBridgeNesting + 1),
       "invalid bridge message: the arguments are nested deeper than 256 levels"},
      {"a deeper level with a lone surrogate",
       std::string(R"({"key":"k","id":4,"cmd":"c","payload":{"s":"\ud800","a":)") + std::string(256, '[') +
           std::string(256, ']') + "}}",
       "invalid bridge message: the arguments are nested deeper than 256 levels"},
      {"lone high surrogate", R"({"key":"k","id":4,"cmd":"c","payload":{"s":"a\ud83d"}})",
       "invalid bridge message: a text holds the lone surrogate \\ud83d, which is not valid Unicode"},
      {"lone low surrogate in a name", R"({"key":"k","id":4,"cmd":"c","payload":{"\uDC01":1}})",
       "invalid bridge message: a text holds the lone surrogate \\uDC01, which is not valid Unicode"},
      {"high surrogate before another escape", R"({"key":"k","id":4,"cmd":"c","payload":{"s":"\ud800\u0041"}})",
       "invalid bridge message: a text holds the lone surrogate \\ud800, which is not valid Unicode"},
      {"low surrogate after a whole pair", R"({"key":"k","id":4,"cmd":"c","payload":{"s":"\ud83d\ude00\ude00"}})",
       "invalid bridge message: a text holds the lone surrogate \\ude00, which is not valid Unicode"},
      {"an escaped pair", R"({"key":"k","id":4,"cmd":"c","payload":{"s":"\ud83d\ude00"}})", ""},
      {"an escaped backslash before ud800", R"({"key":"k","id":4,"cmd":"c","payload":{"s":"\\ud800"}})", ""},
      {"a byte that is not UTF-8", "{\"key\":\"k\",\"id\":4,\"cmd\":\"c\",\"payload\":{\"s\":\"\xff\"}}",
       "invalid bridge message: not a JSON text of valid Unicode"},
      {"payload a list", R"({"key":"k","id":4,"cmd":"c","payload":[1]})",
       "invalid bridge message: `payload` must be an object of arguments"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = parse_bridge_message(c.text);
    // Key and id are checked in the failing rows too: without them the error could not be sent
    // back to the call it belongs to.
    EXPECT_EQ(parsed.message.key, "k");
    EXPECT_EQ(parsed.message.id, 4u);
    EXPECT_EQ(parsed.kind, c.error.empty() ? Kind::ok : Kind::malformed);
    EXPECT_EQ(parsed.error, c.error);
  }
}

// `page` may be left out and then reads as an empty string; a `page` of another type makes the
// call malformed, as the first table shows.
TEST(BridgeMessage, ReadsThePageLoadThatSentTheCall) {
  EXPECT_EQ(parse_bridge_message(R"({"key":"k","page":"p1","id":1,"cmd":"c"})").message.page, "p1");
  EXPECT_EQ(parse_bridge_message(R"({"key":"k","id":1,"cmd":"c"})").message.page, "");
}

// The byte 0xFF occurs in no valid UTF-8 text. It comes out as the three bytes EF BF BD, which
// encode U+FFFD, so the answer remains JSON that can be parsed.
TEST(BridgeMessage, WritesAnswersWithInvalidUtf8Replaced) {
  const std::string answer = answer_message(3, InvokeAnswer{false, Json(std::string("bad \xff byte"))});
  EXPECT_EQ(Json::parse(answer)["payload"], "bad \xEF\xBF\xBD byte");
}

TEST(BridgeMessage, RawAnswersCarryTheirBytesAsBase64) {
  std::optional<InvokeAnswer> answer;
  // The callback writes to `answer` by reference, so `answer` is declared first and outlives the
  // call.
  Invocation call("c", "main", "main", Json::object(), {}, [&](InvokeAnswer a) { answer = std::move(a); });
  // The literal is split because a hex escape swallows the hex digits after it, here the `c` of
  // "che". The explicit length of 6 keeps the final zero byte, which would otherwise end the
  // string.
  ASSERT_TRUE(call.resolve_bytes(std::string("T\xE2" "che\0", 6)));
  ASSERT_TRUE(answer && answer->raw);
  const Json message = Json::parse(answer_message(4, *answer));
  EXPECT_EQ(message, Json::parse(R"({"kind":"answer","id":4,"ok":true,"raw":"VOJjaGUA"})"));
  EXPECT_FALSE(call.resolve(Json("again"))) << "the first answer wins";
}

}  // namespace
}  // namespace vyr::shell
