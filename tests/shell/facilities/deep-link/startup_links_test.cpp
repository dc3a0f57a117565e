/*
 * Runs startup_links over a table of declared schemes and arguments and compares the links it
 * returns.
 */
#include "shell/facilities/deep-link/startup_links.hpp"

#include <gtest/gtest.h>

using vyr::shell::startup_links;
using List = std::vector<std::string>;

TEST(StartupLinks, RecordsOneArgumentOfADeclaredScheme) {
  struct Case {
    List schemes;
    List arguments;
    List links;
  };
  const Case cases[] = {
      {{}, {"vyr://open?x=1"}, {}},  // this program declares no scheme
      {{}, {}, {}},
      {{"vyr"}, {"vyr://open?x=1"}, {"vyr://open?x=1"}},
      {{"VYR"}, {"Vyr://open"}, {"Vyr://open"}},
      {{"vyr"}, {"https://example.org/"}, {}},
      {{"vyr"}, {"vyr://a", "vyr://b"}, {}},
      {{"vyr"}, {"/home/ann/flow.vyr"}, {}},
      {{"vyr"}, {"not a url"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(startup_links(c.schemes, c.arguments), c.links) << (c.arguments.empty() ? "" : c.arguments[0]);
  }
}
