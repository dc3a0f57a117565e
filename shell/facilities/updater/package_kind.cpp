/*
 * Compares the start of a package with fixed signatures and names the first kind that matches; the
 * content behind the signature is not looked at.
 */
#include "package_kind.hpp"

#include <algorithm>
#include <array>

namespace vyr::shell::updater {
namespace {

// The length test comes first, so std::equal never reads past the end of a short package. Empty
// input matches nothing and ends as Unknown.
template <std::size_t N>
bool starts_with(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
  return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

PackageKind package_kind(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 4> zip_local{0x50, 0x4B, 0x03, 0x04};
  static constexpr std::array<std::uint8_t, 4> zip_empty{0x50, 0x4B, 0x05, 0x06};
  static constexpr std::array<std::uint8_t, 4> zip_spanned{0x50, 0x4B, 0x07, 0x08};
  // Needs its own entry: its third byte is 0x30, so none of the four-byte signatures above match
  // it.
  static constexpr std::array<std::uint8_t, 8> zip_pk00{0x50, 0x4B, 0x30, 0x30, 0x50, 0x4B, 0x03, 0x04};
  static constexpr std::array<std::uint8_t, 2> executable{0x4D, 0x5A};
  static constexpr std::array<std::uint8_t, 8> compound{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

  if (starts_with(bytes, zip_local) || starts_with(bytes, zip_empty) || starts_with(bytes, zip_spanned) ||
      starts_with(bytes, zip_pk00)) {
    return PackageKind::Zip;
  }
  if (starts_with(bytes, executable)) return PackageKind::SetupProgram;
  if (starts_with(bytes, compound)) return PackageKind::WindowsInstaller;
  return PackageKind::Unknown;
}

}  // namespace vyr::shell::updater
