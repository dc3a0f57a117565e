/*
 * Tests whether check_open_url lets a URL through and the exact text of its refusal, first with
 * the scope granted by the built authority, then with one put together by hand. An empty optional
 * means the URL may be opened; otherwise it holds the message.
 */
#include "context/acl/url_scope.hpp"

#include <gtest/gtest.h>

namespace vyr::context {
namespace {

TEST(UrlScope, OpensTheFourSchemesAndRefusesTheRest) {
  const AccessAuthority authority = build_access_authority();
  const GrantedUrlScope scope = granted_url_scope(authority, {});
  ASSERT_EQ(scope.allow.size(), 4u);
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://vyr.studio/docs", true},
      {"http://localhost:1420/", true},
      {"mailto:someone@example.org", true},
      {"tel:+4912345", true},
      {"https://", true},
      {"ftp://files.example.org/x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"HTTPS://vyr.studio/", false},  // case-sensitive
      {" https://vyr.studio/", false},
      {"", false},
  };
  for (const auto& c : cases) {
    auto refusal = check_open_url(scope, c.url, std::nullopt);
    EXPECT_EQ(!refusal.has_value(), c.allowed) << c.url;
    if (refusal) {
      EXPECT_EQ(*refusal, std::string("Not allowed to open url ") + c.url);
    }
  }
}

TEST(UrlScope, ACallThatNamesAProgramIsRefusedWithItsName) {
  const AccessAuthority authority = build_access_authority();
  const GrantedUrlScope scope = granted_url_scope(authority, {});
  // The same URL without a program would be allowed; naming one is what refuses it.
  EXPECT_EQ(check_open_url(scope, "https://vyr.studio/", std::string_view("firefox")),
            "Not allowed to open url https://vyr.studio/ with firefox");
  // An empty name still counts as a named program, because the optional is set, so the message
  // ends in "with " and a space.
  EXPECT_EQ(check_open_url(scope, "ftp://x", std::string_view("")),
            "Not allowed to open url ftp://x with ");
}

TEST(UrlScope, DenyEntriesWinAndOnlyUrlObjectsCount) {
  GrantedUrlScope scope;
  scope.allow.push_back(*url_scope_entry(ScopeValue{{"url", "https://*"}}));
  scope.deny.push_back(*url_scope_entry(ScopeValue{{"url", "https://blocked.example/*"}}));
  EXPECT_FALSE(check_open_url(scope, "https://fine.example/", std::nullopt));
  EXPECT_TRUE(check_open_url(scope, "https://blocked.example/x", std::nullopt));
  // An entry needs exactly one member, called "url", with a string value; each of these objects
  // breaks one part of that.
  EXPECT_FALSE(url_scope_entry(ScopeValue{{"path", "https://*"}}));
  EXPECT_FALSE(url_scope_entry(ScopeValue{{"url", 3}}));
  EXPECT_FALSE(url_scope_entry(ScopeValue{{"url", "a"}, {"extra", "b"}}));
}

}  // namespace
}  // namespace vyr::context
