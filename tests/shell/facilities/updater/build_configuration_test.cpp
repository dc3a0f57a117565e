/*
 * Parses the updater section built into the application with the updater's own reader and checks
 * the values a release depends on.
 */
#include "context/config/app_configuration.hpp"
#include "shell/facilities/updater/endpoint_url.hpp"
#include "shell/facilities/updater/minisign.hpp"
#include "shell/facilities/updater/updater_settings.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::updater {
namespace {

TEST(BuildConfiguration, TheCompiledInUpdaterSectionIsOneTheFacilityAccepts) {
  const auto configuration = context::build_app_configuration();
  ASSERT_TRUE(configuration.plugins.contains("updater"));
  const UpdaterSettings settings = parse_updater_settings(configuration.plugins.at("updater"));

  ASSERT_EQ(settings.endpoints.size(), 1u);
  EXPECT_EQ(url_scheme(settings.endpoints[0]), "https");
  EXPECT_TRUE(settings.endpoints[0].ends_with("/public/releases/latest.json")) << settings.endpoints[0];
  // The text must come back unchanged, so the endpoint holds nothing that these four values would
  // replace.
  EXPECT_EQ(substitute_placeholders(settings.endpoints[0], {"0.3.2", "windows", "x86_64", "msi"}), settings.endpoints[0]);

  // The setting is base64 of the whole public-key file; 152 characters decode to at most 114
  // bytes.
  EXPECT_EQ(settings.pubkey.size(), 152u);
  EXPECT_NO_THROW(MinisignPublicKey::from_base64(settings.pubkey));
  EXPECT_EQ(settings.install_mode, InstallMode::Passive);
  EXPECT_TRUE(settings.installer_args.empty());
}

}  // namespace
}  // namespace vyr::shell::updater
