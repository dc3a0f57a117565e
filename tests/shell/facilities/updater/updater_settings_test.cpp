/*
 * Checks the steps before any request is made: reading the updater's settings from JSON, building
 * an updater from them and filling placeholders in endpoint addresses. Bad values must fail while
 * the settings are read. Missing endpoints are accepted there and refused by the build.
 */
#include "shell/facilities/updater/updater_settings.hpp"

#include "shell/facilities/updater/endpoint_url.hpp"
#include "shell/facilities/updater/updater.hpp"
#include "shell/facilities/updater/updater_error.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::updater {
namespace {

using nlohmann::json;

// Gives an empty string when the section is accepted, so the tests can compare both outcomes as
// text.
std::string settings_error(const json& section) {
  try {
    parse_updater_settings(section);
  } catch (const UpdaterError& e) {
    return e.what();
  }
  return "";
}

TEST(UpdaterSettings, ReadsTheConfiguredSectionWithItsDefaults) {
  auto s = parse_updater_settings({{"endpoints", {"https://updates.vyr.test/public/releases/latest.json"}},
                                   {"pubkey", "cHVia2V5"}});
  EXPECT_EQ(s.endpoints.size(), 1u);
  EXPECT_EQ(s.pubkey, "cHVia2V5");
  EXPECT_EQ(s.install_mode, InstallMode::Passive);
  EXPECT_TRUE(s.installer_args.empty());
  // The three settings that loosen transport checks must be off unless the section turns them on.
  EXPECT_FALSE(s.dangerous_accept_invalid_certs || s.dangerous_accept_invalid_hostnames ||
               s.dangerous_insecure_transport_protocol);

  // This section has no endpoints and still parses, so a section may give just some of its
  // settings.
  auto w = parse_updater_settings({{"windows", {{"installMode", "quiet"}, {"installerArgs", {"/x"}}}}});
  EXPECT_EQ(w.install_mode, InstallMode::Quiet);
  EXPECT_EQ(w.installer_args, std::vector<std::string>{"/x"});
}

TEST(UpdaterSettings, RefusesEndpointsWithoutHttpsUnlessInsecureTransportIsAllowed) {
  const std::string refusal = "The configured updater endpoint must use a secure protocol like `https`.";
  // One address without https is enough to refuse the whole list, even after a good one.
  EXPECT_EQ(settings_error({{"endpoints", {"https://a.test/x", "http://a.test/x"}}}), refusal);
  EXPECT_EQ(settings_error({{"endpoints", {"ftp://a.test/x"}}}), refusal);
  EXPECT_EQ(settings_error({{"endpoints", {"http://a.test/x"}}, {"dangerousInsecureTransportProtocol", true}}), "");
  // Placeholders are still unfilled at this point and must not make the address invalid.
  EXPECT_EQ(settings_error({{"endpoints", {"https://a.test/{{target}}/{{current_version}}"}}}), "");
  // The endpoints must be a list, so a single string is refused, as is an unknown install mode.
  EXPECT_NE(settings_error({{"endpoints", "https://a.test/x"}}), "");
  EXPECT_NE(settings_error({{"windows", {{"installMode", "loud"}}}}), "");
}

TEST(UpdaterBuild, RefusesASettingWithoutEndpoints) {
  UpdaterContext context;
  context.current_version = "0.3.2";
  try {
    Updater::build(context);
    FAIL() << "an updater without endpoints must not build";
  } catch (const UpdaterError& e) {
    EXPECT_STREQ(e.what(), "Updater does not have any endpoints set.");
  }
}

TEST(EndpointPlaceholders, ReplacesBothSpellings) {
  EndpointValues v{"0.3.2", "windows", "x86_64", "msi"};
  EXPECT_EQ(substitute_placeholders("https://u.test/{{target}}-{{arch}}/{{current_version}}?k={{bundle_type}}", v),
            "https://u.test/windows-x86_64/0.3.2?k=msi");
  // %7B and %7D are the percent-encoded braces, the form a placeholder takes once the address has
  // been encoded as a URL.
  EXPECT_EQ(substitute_placeholders(
                "https://u.test/%7B%7Btarget%7D%7D/%7B%7Barch%7D%7D/%7B%7Bcurrent_version%7D%7D/%7B%7Bbundle_type%7D%7D", v),
            "https://u.test/windows/x86_64/0.3.2/msi");
  EXPECT_EQ(substitute_placeholders("https://u.test/public/releases/latest.json", v),
            "https://u.test/public/releases/latest.json");
}

}  // namespace
}  // namespace vyr::shell::updater
