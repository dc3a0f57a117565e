/*
 * Turns "file" URLs into native paths in two stages. A shared splitter checks the scheme and cuts
 * the URL into a host and raw segments; the Windows and POSIX converters then judge the host,
 * decode segment by segment and join the results with their own separator. Query and fragment are
 * cut off before decoding, so an escaped "%23" in a file name stays part of the name. A failure at
 * either stage yields nothing rather than a partial path.
 */
#include "file_url.hpp"

#include "utf8.hpp"

#include "context/text/percent_decoding.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace vyr::app {

namespace {

// The segments are views into the URL text passed in and must not outlive it; the host is a copy.
struct FileUrl {
  std::string host;
  std::vector<std::string_view> segments;  // still percent-encoded
};

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts are needed because tolower is undefined for negative char values.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool is_scheme_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Splits a URL of scheme "file" into host and path segments; query and fragment are dropped.
std::optional<FileUrl> split_file_url(std::string_view url) {
  const auto colon = url.find(':');
  // The first two tests make sure that url[0] exists before it is read.
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(url[0])) ||
      !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), is_scheme_char) ||
      !equals_ignoring_case(url.substr(0, colon), "file")) {
    return std::nullopt;
  }
  std::string_view rest = url.substr(colon + 1);
  rest = rest.substr(0, rest.find_first_of("?#"));

  FileUrl parsed;
  // "///C:/a" leaves "/C:/a" and an empty host, "//server/share" leaves "/share", and "//server"
  // leaves nothing and is refused below.
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const auto slash = rest.find('/');
    parsed.host = std::string(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  }
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  rest.remove_prefix(1);
  // Yields at least one segment, which the Windows converter relies on when it reads the first:
  // "/" gives one empty segment, "/a/" gives "a" and an empty one.
  while (true) {
    const auto slash = rest.find('/');
    parsed.segments.push_back(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return parsed;
}

// Percent-decodes one segment; nothing when an escape is malformed or the bytes are not UTF-8.
std::optional<std::string> decode_segment(std::string_view segment) {
  auto out = context::percent_decode_strict(segment);
  // "%00" decodes to valid UTF-8 but is refused too, as a NUL would end the path early in C
  // interfaces.
  if (!out || !is_valid_utf8(*out) || out->find('\0') != std::string::npos) return std::nullopt;
  return out;
}

bool is_local_host(std::string_view host) {
  return host.empty() || equals_ignoring_case(host, "localhost");
}

// "C:" or "C%3A": the drive segment of a Windows file URL.
std::optional<char> drive_letter(std::string_view segment) {
  if (segment.empty() || !std::isalpha(static_cast<unsigned char>(segment[0]))) return std::nullopt;
  const std::string_view tail = segment.substr(1);
  if (tail == ":" || equals_ignoring_case(tail, "%3A")) return segment[0];
  return std::nullopt;
}

}  // namespace

std::optional<std::string> windows_path_from_file_url(std::string_view url) {
  auto parsed = split_file_url(url);
  if (!parsed) return std::nullopt;

  std::string path;
  auto first = parsed->segments.begin();
  if (is_local_host(parsed->host)) {
    const auto drive = drive_letter(*first);
    if (!drive) return std::nullopt;
    path = std::string{*drive, ':'};
    ++first;
  } else {
    path = "\\\\" + parsed->host;
  }
  for (auto it = first; it != parsed->segments.end(); ++it) {
    auto decoded = decode_segment(*it);
    if (!decoded) return std::nullopt;
    path += '\\';
    path += *decoded;
  }
  return path;
}

std::optional<std::string> posix_path_from_file_url(std::string_view url) {
  auto parsed = split_file_url(url);
  if (!parsed || !is_local_host(parsed->host)) return std::nullopt;
  std::string path;
  for (const auto segment : parsed->segments) {
    auto decoded = decode_segment(segment);
    if (!decoded) return std::nullopt;
    path += '/';
    path += *decoded;
  }
  return path;
}

}  // namespace vyr::app
