// transfer_during_exit URL CA_FILE: fetches URL once, then ends with std::exit. A handler
// registered before that first transfer, and so run after any exit handler the TLS library
// registered during it, fetches URL again on a thread of its own, as a network worker still
// at work while the program ends does. Exit status 0 only when both fetches gave a body.
#include "shell/facilities/updater/http_client.hpp"
#include "shell/facilities/updater/updater_error.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string url;
std::string ca_file;

bool fetch() {
  vyr::shell::updater::TransportOptions transport;
  transport.ca_file = ca_file;
  std::size_t received = 0;
  try {
    vyr::shell::updater::http_get(url, {}, transport, {1 << 20, "the body"},
                                  [&](const vyr::shell::updater::HttpResponseHead&, std::string_view chunk) {
                                    received += chunk.size();
                                  });
  } catch (const vyr::shell::updater::UpdaterError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  return received > 0;
}

void fetch_on_a_worker() {
  bool fetched = false;
  std::thread([&] { fetched = fetch(); }).join();
  if (!fetched) std::_Exit(4);
  // On into the exit handlers registered before this one (a leak check's among them).
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  url = argv[1];
  ca_file = argv[2];
  std::atexit(fetch_on_a_worker);
  if (!fetch()) return 3;
  std::exit(0);
}
