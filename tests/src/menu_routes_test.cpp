/*
 * Checks the table that turns a menu item id into either an event to emit or a request to close.
 * An id outside the table gets no route.
 */
#include "lib/menu_routes.hpp"

#include <gtest/gtest.h>

namespace vyr::app {
namespace {

TEST(MenuRoutes, MapsEveryOwnItemToItsEventOrTheCloseRequest) {
  // The event name cannot be derived from the id by rule: "view-zoom-in" loses its prefix but
  // "file-new" keeps it.
  const struct {
    const char* id;
    const char* event;
  } events[] = {
      {"file-new", "menu:file-new"},         {"file-open", "menu:file-open"},
      {"file-save", "menu:file-save"},       {"file-save-as", "menu:file-save-as"},
      {"view-zoom-in", "menu:zoom-in"},      {"view-zoom-out", "menu:zoom-out"},
      {"view-fit", "menu:fit"},              {"view-toggle-panel", "menu:toggle-panel"},
      {"app-check-updates", "menu:check-for-updates"},
  };
  for (const auto& e : events) {
    const auto route = menu_route_for(e.id);
    ASSERT_TRUE(route) << e.id;
    EXPECT_EQ(route->kind, MenuRoute::Kind::emit_event);
    EXPECT_EQ(route->event, e.event);
  }
  const auto close = menu_route_for("file-close");
  ASSERT_TRUE(close);
  EXPECT_EQ(close->kind, MenuRoute::Kind::request_close);
}

TEST(MenuRoutes, IgnoresOtherIdsIncludingNearMisses) {
  // The last entry is an event name, which must not be accepted as an id.
  for (const char* id : {"", "File-New", "file-new ", "quit", "menu:file-new"}) {
    EXPECT_FALSE(menu_route_for(id)) << id;
  }
}

}  // namespace
}  // namespace vyr::app
