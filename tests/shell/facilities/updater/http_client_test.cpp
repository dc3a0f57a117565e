#include "shell/facilities/updater/http_client.hpp"

#include "https_test_server.hpp"
#include "shell/facilities/updater/updater_error.hpp"
#include "test_process.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::updater {
namespace {

using nlohmann::json;

// However the server frames a body, the client hands on no more than the limit, and a body
// announced too long is refused before any of it is read.
TEST(HttpClient, BoundsTheBodyHoweverItIsFramed) {
  test::TempDir dir;
  const test::TestPki pki = test::TestPki::make(dir.path() / "pki", "VYR Test CA");
  test::HttpsTestServer server(pki, dir.path() / "server");
  TransportOptions transport;
  transport.ca_file = pki.ca_cert.string();
  constexpr BodyLimit limit{1000, "the body"};
  const std::string at_limit(limit.bytes, 'a');
  const std::string over = at_limit + "b";

  struct Case {
    const char* name;
    json route;
    bool refused;
    std::size_t delivered;  // when not refused; a refused body from its length delivers nothing
    bool refused_by_length = false;
  };
  const Case cases[] = {
      {"exactly the limit, with its length", {{"body", at_limit}}, false, limit.bytes},
      {"a byte over, with its length", {{"body", over}}, true, 0, true},
      {"a short body announced over the limit", {{"body", "tiny"}, {"content_length", 5000}}, true, 0, true},
      {"exactly the limit, without a length", {{"body", at_limit}, {"content_length", false}}, false, limit.bytes},
      {"a byte over, without a length", {{"body", over}, {"content_length", false}}, true, 0},
      {"exactly the limit, chunked", {{"body", at_limit}, {"chunked", true}}, false, limit.bytes},
      {"three times the limit, chunked", {{"body", over + over + over}, {"chunked", true}}, true, 0},
      {"an error status with a long body", {{"status", 404}, {"body", over + over}}, false, 0},
      {"a redirect with a long body to a short one",
       {{"status", 301}, {"body", over + over}, {"headers", {{"Location", server.url("/short")}}}}, false, 5},
  };
  for (const Case& c : cases) {
    server.set_routes({{"/body", c.route}, {"/short", {{"body", "short"}}}});
    std::size_t delivered = 0;
    std::string error;
    try {
      http_get(server.url("/body"), {}, transport, limit,
               [&](const HttpResponseHead&, std::string_view chunk) { delivered += chunk.size(); });
    } catch (const UpdaterError& e) {
      error = e.what();
    }
    if (c.refused) {
      EXPECT_EQ(error, "error reading response body from url (" + server.url("/body") +
                           "): the body is larger than the limit of 1000 bytes")
          << c.name;
      EXPECT_LE(delivered, limit.bytes) << c.name;
      if (c.refused_by_length) {
        EXPECT_EQ(delivered, 0u) << c.name;
      }
    } else {
      EXPECT_EQ(error, "") << c.name;
      EXPECT_EQ(delivered, c.delivered) << c.name;
    }
  }
}

// The program ends with std::exit while a network worker may still be in a transfer: the TLS
// library must still serve that worker, not have freed its state in an exit handler of its own.
TEST(HttpClient, AWorkerStillFetchesWhileTheProcessExits) {
  test::TempDir dir;
  const test::TestPki pki = test::TestPki::make(dir.path() / "pki", "VYR Test CA");
  test::HttpsTestServer server(pki, dir.path() / "server");
  server.set_routes({{"/release", {{"body", "a release"}}}});
  const auto errors = dir.path() / "errors.txt";
  const int status = test::run_program({"/bin/sh", "-c", "exec \"$0\" \"$1\" \"$2\" 2>\"$3\"", VYR_TRANSFER_DURING_EXIT,
                                        server.url("/release"), pki.ca_cert.string(), errors.string()});
  EXPECT_EQ(status, 0) << "the program (3, 4: a fetch failed; -1: it crashed) wrote:\n" << test::read_file(errors);
  EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace vyr::shell::updater
