/*
 * Holds the directory words the file-system groups are built from and turns a word into its path
 * variables, five for `app` and one otherwise.
 */
#include "context/acl/catalogue/fs_directory_words.hpp"

#include <array>

namespace vyr::context {

std::span<const std::string_view> fs_directory_words() {
  // Static storage keeps the returned span valid after the call.
  static constexpr std::array<std::string_view, 25> words{
      "app",     "appcache", "appconfig", "appdata",  "applocaldata", "applog",   "audio", "cache",     "config",
      "data",    "desktop",  "document",  "download", "exe",          "font",     "home",  "localdata", "log",
      "picture", "public",   "resource",  "runtime",  "temp",         "template", "video",
  };
  return words;
}

std::vector<std::string> fs_directory_variables(std::string_view word) {
  if (word == "app") return {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"};
  std::string variable = "$";
  // Works for lower-case ASCII letters only: `document` becomes `$DOCUMENT`.
  for (const char c : word) variable += static_cast<char>(c - 'a' + 'A');
  return {variable};
}

}  // namespace vyr::context
