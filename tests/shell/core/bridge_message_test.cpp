// Reading the page script's messages: what is usable, what is answered as malformed.
#include <gtest/gtest.h>

#include "shell/core/bridge_message.hpp"

namespace vyr::shell {
namespace {

using Kind = ParsedBridgeMessage::Kind;

struct ParseCase {
  const char* name;
  std::string text;
  Kind kind;
};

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
      {"too deep", std::string(R"({"key":"k","id":1,"cmd":"c","payload":)") + std::string(1000, '[') +
                       std::string(1000, ']') + "}", Kind::unusable},
      {"cmd not text", R"({"key":"k","id":1,"cmd":null})", Kind::malformed},
      {"headers not object", R"({"key":"k","id":1,"cmd":"c","headers":[1]})", Kind::malformed},
      {"raw not text", R"({"key":"k","id":1,"cmd":"c","raw":[1,2]})", Kind::malformed},
      {"raw not base64", R"({"key":"k","id":1,"cmd":"c","raw":"*"})", Kind::malformed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_bridge_message(c.text).kind, c.kind) << c.name;
  }
}

TEST(BridgeMessage, KeepsBracketsInsideStringsOutOfTheNestingCount) {
  const std::string text = std::string(R"({"key":"k","id":1,"cmd":"c","payload":{"s":")") +
                           std::string(5000, '[') + "\"}}";
  auto parsed = parse_bridge_message(text);
  ASSERT_EQ(parsed.kind, Kind::ok);
  EXPECT_EQ(std::get<Json>(parsed.message.body)["s"].get<std::string>().size(), 5000u);
}

TEST(BridgeMessage, DecodesRawBytesAndHeaders) {
  auto parsed = parse_bridge_message(R"({"key":"k","id":9,"cmd":"w","raw":"AQL6","headers":{"path":"/a b"}})");
  ASSERT_EQ(parsed.kind, Kind::ok);
  EXPECT_EQ(parsed.message.id, 9u);
  EXPECT_EQ(std::get<Bytes>(parsed.message.body), (Bytes{1, 2, 250}));
  EXPECT_EQ(parsed.message.headers.at("path"), "/a b");
}

TEST(BridgeMessage, RefusesMessagesAboveTheSizeLimit) {
  std::string text = R"({"key":"k","id":1,"cmd":"c","payload":")";
  text.append(kMaxBridgeMessageBytes, 'a');
  text += "\"}";
  EXPECT_EQ(parse_bridge_message(text).kind, Kind::unusable);
}

TEST(BridgeMessage, WritesAnswersWithInvalidUtf8Replaced) {
  const std::string answer = answer_message(3, InvokeAnswer{false, Json(std::string("bad \xff byte"))});
  EXPECT_EQ(Json::parse(answer)["payload"], "bad \xEF\xBF\xBD byte");
}

}  // namespace
}  // namespace vyr::shell
