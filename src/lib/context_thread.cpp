/*
 * Runs the context builder on its own thread and hands the result back to the waiting caller.
 * Input, result and error text travel through one ThreadWork on the caller's stack, which works
 * because the caller joins the thread before reading it or returning. Failure to start the thread
 * or to build the context ends the process.
 */
#include "context_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "shell/core/fatal.hpp"

namespace vyr::app {

namespace {

struct ThreadWork {
  const context::FrontendAssets* assets;
  ContextThreadBody body;
  std::optional<context::AppContext> result;
  std::string failure;
};

void* context_thread_body(void* raw) {
  auto* work = static_cast<ThreadWork*>(raw);
  // Named from inside, so the name is in place before the builder runs.
  const std::string name(kContextThreadName);
  // The call refuses names longer than 15 bytes, so without the cut no name would be set; this one
  // becomes "creator of gene".
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
  // An exception leaving the thread body would terminate the process before the caller could
  // report its text.
  try {
    work->result.emplace(work->body(*work->assets));
  } catch (const std::exception& error) {
    work->failure = error.what();
  } catch (...) {
    work->failure = "the context builder failed with an unknown error";
  }
  return nullptr;
}

[[noreturn]] void fail_thread_start(int error) {
  const auto& at = context::context_source_location;
  std::fprintf(stderr, "%.*s:%u:%u: unable to create thread with 8MiB stack: %s\n",
               static_cast<int>(at.file.size()), at.file.data(), at.line, at.column,
               std::strerror(error));
  // _Exit runs no destructors or exit handlers, so the message is flushed explicitly first.
  std::fflush(stderr);
  std::_Exit(shell::kFatalExitCode);
}

}  // namespace

context::AppContext create_app_context_on_thread(const context::FrontendAssets& assets,
                                                 ContextThreadBody body) {
  ThreadWork work{&assets, body, std::nullopt, {}};

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextThreadStack);
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, context_thread_body, &work);
  pthread_attr_destroy(&attributes);
  if (started != 0) fail_thread_start(started);
  pthread_join(thread, nullptr);

  // The missing result marks the failure, since the error text could itself be empty.
  if (!work.result) {
    std::fprintf(stderr, "%s\ncreating the generated application context failed\n",
                 work.failure.c_str());
    std::fflush(stderr);
    std::_Exit(shell::kFatalExitCode);
  }
  return std::move(*work.result);
}

}  // namespace vyr::app
