/*
 * Answers the path commands: run_path_command picks one function by name, which reads its JSON
 * arguments through text_arg or list_arg. A missing or mistyped required argument becomes an error
 * there. All commands but extname and is_absolute pass through normalized, which gives paths one
 * common spelling. The work is on text alone, so a result need not exist and links are not
 * followed.
 */
#include "path_operations.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace vyr::shell {
namespace {

namespace fs = std::filesystem;

// A missing key and a value of another type give the same error, while an empty text is accepted.
Result<std::string> text_arg(const Json& args, const char* key) {
  if (!args.is_object()) return make_error("invalid args: expected an object");
  auto it = args.find(key);
  if (it == args.end() || !it->is_string()) return make_error(std::string("invalid args: `") + key + "` must be a text");
  return it->get<std::string>();
}

// One item that is not a text fails the whole list; an empty list is accepted.
Result<std::vector<std::string>> list_arg(const Json& args, const char* key) {
  if (!args.is_object()) return make_error("invalid args: expected an object");
  auto it = args.find(key);
  std::string shape = std::string("invalid args: `") + key + "` must be a list of texts";
  if (it == args.end() || !it->is_array()) return make_error(shape);
  std::vector<std::string> items;
  for (const Json& item : *it) {
    if (!item.is_string()) return make_error(shape);
    items.push_back(item.get<std::string>());
  }
  return items;
}

// Lexical form without "." and with ".." folded; a trailing separator is dropped.
std::string normalized(const fs::path& path) {
  // lexically_normal leaves an empty path empty, so the current folder's name is given instead.
  if (path.empty()) return ".";
  fs::path result = path.lexically_normal();
  // Normalising keeps a trailing separator: "a/b/../" becomes "a/", and the loop below makes it
  // "a". Its size test keeps the root "/" whole.
  std::string text = result.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text.empty() ? "." : text;
}

Result<Json> basename(const Json& args) {
  auto path = text_arg(args, "path");
  if (!path) return make_error(path.error());
  // Normalising first lets "/a/b/" give "b", where filename() alone would find nothing after the
  // last separator. The root still gives an empty name.
  std::string name = fs::path(normalized(path.value())).filename().string();
  if (args.contains("ext") && args["ext"].is_string()) {
    std::string ext = args["ext"].get<std::string>();
    // With the dot added, "txt" and ".txt" both turn "notes.txt" into "notes".
    if (!ext.empty() && ext.front() != '.') ext.insert(ext.begin(), '.');
    // The name must be longer than the extension, so a file called ".txt" keeps its name instead
    // of ending up empty.
    if (name.size() > ext.size() && name.ends_with(ext)) name.resize(name.size() - ext.size());
  }
  return Json(name);
}

Result<Json> dirname(const Json& args) {
  auto path = text_arg(args, "path");
  if (!path) return make_error(path.error());
  fs::path parent = fs::path(normalized(path.value())).parent_path();
  // A single relative name such as "a" has no parent and is refused; the root is its own parent
  // and gives "/".
  if (parent.empty()) return make_error("path has no parent folder");
  return Json(parent.string());
}

Result<Json> extname(const Json& args) {
  auto path = text_arg(args, "path");
  if (!path) return make_error(path.error());
  // Only the last extension counts, so "a.tar.gz" gives "gz". A leading dot belongs to the name,
  // so ".profile" has none, while "a." passes the test below with a lone dot and gives an empty
  // text.
  std::string ext = fs::path(path.value()).extension().string();
  if (ext.empty()) return make_error("path has no extension");
  return Json(ext.substr(1));
}

Result<Json> is_absolute(const Json& args) {
  auto path = text_arg(args, "path");
  if (!path) return make_error(path.error());
  return Json(fs::path(path.value()).is_absolute());
}

Result<Json> join(const Json& args) {
  auto parts = list_arg(args, "paths");
  if (!parts) return make_error(parts.error());
  fs::path joined;
  // An absolute part discards what came before it: "a", "/b", "c" gives "/b/c". No parts at all
  // give ".".
  for (const std::string& part : parts.value()) joined /= part;
  return Json(normalized(joined));
}

Result<Json> normalize(const Json& args) {
  auto path = text_arg(args, "path");
  if (!path) return make_error(path.error());
  return Json(normalized(path.value()));
}

Result<Json> resolve(const Json& args) {
  auto parts = list_arg(args, "paths");
  if (!parts) return make_error(parts.error());
  std::error_code error;
  // The starting point for relative parts; an absolute part replaces it, and an empty list gives
  // the current folder itself.
  fs::path resolved = fs::current_path(error);
  if (error) return make_error("cannot read the current folder: " + error.message());
  for (const std::string& part : parts.value()) resolved /= part;
  return Json(normalized(resolved));
}

// "home", "Home", "HOME" and "$HOME" all name $HOME.
std::string variable_name(std::string directory) {
  if (!directory.empty() && directory.front() == '$') directory.erase(directory.begin());
  std::transform(directory.begin(), directory.end(), directory.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return "$" + directory;
}

Result<Json> resolve_directory(const Json& args, const BaseDirectoryLookup& directories) {
  auto directory = text_arg(args, "directory");
  if (!directory) return make_error(directory.error());
  std::string variable = variable_name(directory.value());
  // Calling an empty std::function would throw, so an unset lookup counts as a variable without a
  // folder.
  std::optional<std::string> folder = directories ? directories(variable) : std::nullopt;
  if (!folder) return make_error("unknown path: " + variable + " has no folder on this platform");
  fs::path result = *folder;
  // A `path` that is absent or not a text is ignored, and the base folder alone is the answer.
  if (args.contains("path") && args["path"].is_string()) {
    fs::path below = args["path"].get<std::string>();
    // Appending an absolute path would replace the base folder instead of going below it.
    if (below.is_absolute()) return make_error("invalid args: `path` must be relative");
    result /= below;
  }
  return Json(normalized(result));
}

}  // namespace

// The outer optional separates an unknown command (none) from a known one that failed (an error
// inside), so the caller can decline the first and reject the second.
std::optional<Result<Json>> run_path_command(std::string_view command, const Json& args,
                                             const BaseDirectoryLookup& directories) {
  if (command == "basename") return basename(args);
  if (command == "dirname") return dirname(args);
  if (command == "extname") return extname(args);
  if (command == "is_absolute") return is_absolute(args);
  if (command == "join") return join(args);
  if (command == "normalize") return normalize(args);
  if (command == "resolve") return resolve(args);
  if (command == "resolve_directory") return resolve_directory(args, directories);
  return std::nullopt;
}

}  // namespace vyr::shell
