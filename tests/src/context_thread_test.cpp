/*
 * Checks that the application context is built on a thread of its own, with a fixed stack size and
 * name, and that a failed build ends the process. The thread body is passed in, so the tests
 * substitute one that records its thread before doing the real work and one that fails at once.
 */
#include "lib/context_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include "context/assets/embedded_assets.hpp"

namespace vyr::app {
namespace {

struct SeenOnThread {
  std::size_t stack = 0;
  std::string name;
  bool main = true;
};
// Written by the body on the new thread and read by the test only after the finished context has
// been returned.
SeenOnThread seen;

context::AppContext observing_body(const context::FrontendAssets& assets) {
  pthread_attr_t attributes;
  pthread_getattr_np(pthread_self(), &attributes);
  pthread_attr_getstacksize(&attributes, &seen.stack);
  pthread_attr_destroy(&attributes);
  // Linux limits a thread name to 15 characters plus the terminator, so the 32-character constant
  // is seen cut to its first 15.
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  seen.name = name;
  return context::context_thread_main(assets);
}

[[noreturn]] context::AppContext failing_body(const context::FrontendAssets&) {
  context::fatal_context_error("the compiled-in window list is empty");
}

TEST(ContextThread, BuildsTheContextOnANamedThreadWithAnEightMebibyteStack) {
  const auto assets = context::embedded_frontend_assets();
  const auto app_context = create_app_context_on_thread(assets, observing_body);
  EXPECT_EQ(seen.stack, 8u * 1024 * 1024);
  EXPECT_EQ(seen.name, std::string(kContextThreadName).substr(0, 15));
  EXPECT_EQ(std::string(kContextThreadName).size(), 32u);
  ASSERT_EQ(app_context.configuration.app.windows.size(), 1u);
}

TEST(ContextThreadDeathTest, AFailedBuildWritesItsMessageThenOneLineAndExitsWith101) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the shell runs worker threads
  const auto assets = context::embedded_frontend_assets();
  // The trailing $ requires that nothing follows the second line on stderr.
  EXPECT_EXIT((void)create_app_context_on_thread(assets, failing_body),
              ::testing::ExitedWithCode(101),
              "the compiled-in window list is empty.*\ncreating the generated application context "
              "failed\n$");
}

}  // namespace
}  // namespace vyr::app
