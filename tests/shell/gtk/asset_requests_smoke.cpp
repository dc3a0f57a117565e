// A page that preloads its modules and then imports them asks the asset scheme for each file
// once: the web view keeps what it has fetched instead of requesting it again on import.
#include <iostream>
#include <map>
#include <mutex>
#include <string>

#include "shell/core/app_builder.hpp"
#include "tests/shell/gtk/page_file_assets.hpp"

using namespace vyr::shell;
using vyr::shell::testing::OwnCommands;

namespace {

// The shared module can be asked for twice over, by its preload link and by the import inside
// entry.js. The page reports entry's answer, 41 + 1 = 42, only after both modules have run.
constexpr const char* kPage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>asset requests</title>
<link rel="modulepreload" href="/_app/immutable/entry.js">
<link rel="modulepreload" href="/_app/immutable/shared.js">
</head><body><script type="module">
const { answer } = await import('/_app/immutable/entry.js');
window.__VYR__.invoke('done', { answer });
</script></body></html>)html";

class CountingAssets final : public AssetSource {
 public:
  // Counts under the lock, then answers without it. A path that is neither module gets the page
  // itself, so no request fails and the unknown path still shows up in the counts.
  AssetResponse serve(std::string_view request_path) const override {
    const std::string path(request_path);
    {
      std::lock_guard lock(mutex_);
      ++served_[path];
    }
    if (path == "/_app/immutable/entry.js") {
      return script("import { base } from '/_app/immutable/shared.js'; export const answer = base + 1;");
    }
    if (path == "/_app/immutable/shared.js") return script("export const base = 41;");
    const std::string page(kPage);
    return AssetResponse{200, "text/html", Bytes(page.begin(), page.end()), false};
  }
  // Returns a copy made under the lock, so the caller can walk it while requests still come in.
  std::map<std::string, int> served() const {
    std::lock_guard lock(mutex_);
    return served_;
  }

 private:
  static AssetResponse script(const std::string& text) {
    return AssetResponse{200, "text/javascript", Bytes(text.begin(), text.end()), true};
  }
  mutable std::mutex mutex_;
  mutable std::map<std::string, int> served_;
};

}  // namespace

int main() {
  ShellContext context;
  context.config.identifier = "org.vyr.shell-asset-requests";
  WindowOptions window;
  window.label = "main";
  window.inner_size = {400, 300};
  context.config.windows.push_back(window);
  context.gate = std::make_shared<OwnCommands>();
  // This second handle stays here because the context is moved into the builder, and the counts
  // are read after the loop has ended.
  auto assets = std::make_shared<CountingAssets>();
  context.assets = assets;

  std::string answer;
  AppBuilder builder;
  builder.invoke_handler([&answer](AppHandle& app, const Invocation& call) {
    // False tells the shell that the program does not know the command.
    if (call.command() != "done") return false;
    answer = call.args().dump();
    call.resolve(nullptr);
    app.exit(0);
    return true;
  });
  auto app = builder.build(std::move(context), make_platform_backend());
  if (!app) return 1;
  app.value().run_until_exit(nullptr);

  bool once_each = true;
  for (const auto& [path, count] : assets->served()) {
    std::cout << path << " served " << count << " time(s)\n";
    // Only the modules must be served exactly once; the page and other paths are printed but not
    // judged.
    if (path.starts_with("/_app/") && count != 1) once_each = false;
  }
  std::cout << "page answered " << answer << "\n";
  // With nothing served, once_each would still be true, so at least three paths are required: the
  // page and its two modules. The search for 42 shows that the imports really ran.
  return once_each && assets->served().size() >= 3 && answer.find("42") != std::string::npos ? 0 : 1;
}
