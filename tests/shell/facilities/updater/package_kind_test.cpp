/*
 * Checks that the kind of a downloaded package is told from its leading bytes alone, without a
 * file name.
 */
#include "shell/facilities/updater/package_kind.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vyr::shell::updater {
namespace {

TEST(PackageKind, TellsThePackageByItsFirstBytes) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    PackageKind kind;
  };
  // A signature must be complete: the first four of the eight WindowsInstaller bytes give Unknown,
  // and so does a lone 0x4D. After the 0x30 0x30 prefix only the 0x03 0x04 record is accepted, not
  // 0x05 0x06.
  const Case cases[] = {
      {{0x50, 0x4B, 0x03, 0x04, 0x00}, PackageKind::Zip},
      {{0x50, 0x4B, 0x05, 0x06}, PackageKind::Zip},
      {{0x50, 0x4B, 0x07, 0x08}, PackageKind::Zip},
      {{0x50, 0x4B, 0x30, 0x30, 0x50, 0x4B, 0x03, 0x04}, PackageKind::Zip},
      {{0x50, 0x4B, 0x30, 0x30, 0x50, 0x4B, 0x05, 0x06}, PackageKind::Unknown},
      {{0x4D, 0x5A}, PackageKind::SetupProgram},
      {{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0x00}, PackageKind::WindowsInstaller},
      {{0xD0, 0xCF, 0x11, 0xE0}, PackageKind::Unknown},
      {{0x4D}, PackageKind::Unknown},
      {{}, PackageKind::Unknown},
      {{'#', '!', '/', 'b'}, PackageKind::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(package_kind(c.bytes), c.kind) << c.bytes.size();
}

}  // namespace
}  // namespace vyr::shell::updater
