/*
 * Unpacks a ZIP held in memory through libzip, entry by entry. Each name is resolved against the
 * target folder before anything is created for it, and the data is then copied in chunks. Library
 * failures become UpdaterError; folder creation can throw filesystem_error, which Updater::install
 * translates. Entries written before a failure stay on disk.
 */
#include "zip_extract.hpp"

#include "updater_error.hpp"

#include <zip.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vyr::shell::updater {
namespace {

namespace fs = std::filesystem;

std::string zip_error_text(zip_error_t* error) { return zip_error_strerror(error); }

// Rejects absolute names and ".." so a crafted archive cannot write outside the folder.
fs::path safe_entry_path(const fs::path& folder, const std::string& name) {
  // Normalising first exposes hidden climbs: a/../../x becomes ../x and is refused, while a/../b
  // becomes b and is accepted. It works on the text alone and does not look at links on disk.
  fs::path relative = fs::path(name).lexically_normal();
  if (name.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
      (!relative.empty() && *relative.begin() == "..")) {
    throw UpdaterError("invalid archive: entry `" + name + "` points outside the extraction folder");
  }
  return folder / relative;
}

}  // namespace

void extract_zip(std::span<const std::uint8_t> archive, const fs::path& folder) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the bytes. It reads them in place, so the archive span must
  // stay valid until the zip handle is gone.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!source) {
    std::string text = zip_error_text(&error);
    zip_error_fini(&error);
    throw UpdaterError(text);
  }
  zip_t* raw = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!raw) {
    // A successful open takes over the source, a failed one does not, so it is freed on this path
    // only.
    zip_source_free(source);
    std::string text = zip_error_text(&error);
    zip_error_fini(&error);
    throw UpdaterError(text);
  }
  zip_error_fini(&error);
  // zip_discard closes the archive without writing anything back, on normal return and on a throw
  // alike.
  std::unique_ptr<zip_t, decltype(&zip_discard)> zip(raw, &zip_discard);

  zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  std::vector<char> buffer(64 * 1024);
  for (zip_int64_t i = 0; i < count; ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(zip.get(), index, 0);
    if (!name) throw UpdaterError(zip_strerror(zip.get()));
    std::string entry(name);
    fs::path target = safe_entry_path(folder, entry);
    if (entry.ends_with('/')) {
      fs::create_directories(target);
      continue;
    }
    // An archive may list a file without a separate entry for its folder, so the parents are made
    // here.
    fs::create_directories(target.parent_path());
    // Declared after zip, the entry handle is closed before the archive it belongs to.
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip.get(), index, 0), &zip_fclose);
    if (!file) throw UpdaterError(zip_strerror(zip.get()));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) throw UpdaterError("could not create " + target.string());
    while (true) {
      zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
      if (n < 0) throw UpdaterError(zip_file_strerror(file.get()));
      if (n == 0) break;
      out.write(buffer.data(), static_cast<std::streamsize>(n));
    }
    if (!out) throw UpdaterError("could not write " + target.string());
  }
}

}  // namespace vyr::shell::updater
