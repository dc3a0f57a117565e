/*
 * Pins the settings built into the application, so that an accidental change to one shows up as a
 * failure. The checks build on each other: the window defaults are fixed first, the main window is
 * compared with those defaults, and the full configuration must then contain exactly that main
 * window. The updater's endpoint and key are also parsed and decoded to prove that they are well
 * formed, and the package version is compared with its neighbours in release order.
 */
#include "context/config/app_configuration.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include "context/config/package_metadata.hpp"

namespace vyr::context {
namespace {

TEST(WindowConfig, OmittedKeysTakeTheirDefaults) {
  const WindowConfig window;
  EXPECT_EQ(window.label, "main");
  EXPECT_TRUE(window.create);
  EXPECT_EQ(window.url, (WindowUrl{WindowUrl::Kind::app, "index.html"}));
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  // An empty optional converts to false, so this fails as soon as one limit is set, even to zero.
  EXPECT_FALSE(window.minWidth || window.minHeight || window.maxWidth || window.maxHeight);
  EXPECT_TRUE(window.dragDropEnabled && window.resizable && window.maximizable &&
              window.minimizable && window.closable && window.focus && window.focusable &&
              window.visible && window.decorations && window.shadow && window.allowLinkPreview);
  // These flags are checked together, so a failure says that one of them is on but not which.
  EXPECT_FALSE(window.center || window.fullscreen || window.transparent || window.maximized ||
               window.alwaysOnBottom || window.alwaysOnTop || window.visibleOnAllWorkspaces ||
               window.contentProtected || window.skipTaskbar || window.hiddenTitle ||
               window.acceptFirstMouse || window.incognito || window.zoomHotkeysEnabled ||
               window.browserExtensionsEnabled || window.useHttpsScheme ||
               window.javascriptDisabled || window.disableInputAccessoryView);
  EXPECT_EQ(window.titleBarStyle, TitleBarStyle::visible);
  EXPECT_EQ(window.scrollBarStyle, ScrollBarStyle::default_style);
  EXPECT_FALSE(window.devtools || window.theme || window.backgroundColor ||
               window.backgroundThrottling || window.preventOverflow || window.parent ||
               window.proxyUrl || window.dataDirectory || window.dataStoreIdentifier);
}

TEST(WindowConfig, MainDiffersFromTheDefaultsOnlyInTitleAndSizes) {
  WindowConfig main = main_window_config();
  EXPECT_EQ(main.title, "VYR Studio 0.3.2");
  EXPECT_EQ(main.width, 1280);
  EXPECT_EQ(main.height, 800);
  EXPECT_EQ(main.minWidth, 800);
  EXPECT_EQ(main.minHeight, 500);
  EXPECT_FALSE(main.maxWidth || main.maxHeight);
  // Puts the five fields that may differ back to their defaults and compares the whole struct. Any
  // other field that the main window changes, including one added later, then fails the last
  // check. A new intended difference has to be reset here too.
  WindowConfig rest = main;
  // Taken from a fresh object because the defaults test doesn't fix a title.
  rest.title = WindowConfig{}.title;
  rest.width = 800;
  rest.height = 600;
  rest.minWidth.reset();
  rest.minHeight.reset();
  EXPECT_EQ(rest, WindowConfig{});
}

TEST(AppConfiguration, IdentityWindowsAndBuildSettings) {
  const AppConfiguration config = build_app_configuration();
  EXPECT_EQ(config.product_name, "VYRStudio");
  EXPECT_EQ(config.version, "0.3.2");
  EXPECT_EQ(config.identifier, "studio.vyr.vyr-studio");
  EXPECT_FALSE(config.schema || config.main_binary_name);
  // Stops the test unless there is exactly one window, since the next check indexes it.
  ASSERT_EQ(config.app.windows.size(), 1u);
  EXPECT_EQ(config.app.windows[0], main_window_config());
  EXPECT_FALSE(config.app.security.csp || config.app.security.dev_csp ||
               config.app.security.headers);
  EXPECT_TRUE(config.app.security.capabilities.empty());
  EXPECT_FALSE(config.app.security.asset_protocol.enable);
  EXPECT_FALSE(config.app.tray_icon);
  ASSERT_TRUE(config.build.dev_url);
  EXPECT_EQ(config.build.dev_url->scheme, "http");
  EXPECT_EQ(config.build.dev_url->host, "localhost");
  // The port is read as a number, separate from the host.
  EXPECT_EQ(config.build.dev_url->port, 1420u);
  EXPECT_EQ(config.build.dev_url->path, "/");
  ASSERT_TRUE(config.build.frontend_dist);
  EXPECT_EQ(config.build.frontend_dist->value, "../build");
  // Compared as a whole vector, so the order of the icons counts as well as their names.
  EXPECT_EQ(config.bundle.icon,
            (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                      "icons/128x128@2x.png", "icons/icon.png",
                                      "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_EQ(config.bundle.macos.minimum_system_version, "10.13");
  EXPECT_EQ(config.bundle.ios.minimum_system_version, "14.0");
  EXPECT_EQ(config.bundle.linux_packaging.rpm.release, "1");
  EXPECT_EQ(config.bundle.android.min_sdk_version, 24u);
}

TEST(AppConfiguration, UpdaterSettingsNameOneHttpsEndpointAndAMinisignKey) {
  const AppConfiguration config = build_app_configuration();
  ASSERT_EQ(config.plugins.size(), 1u);
  const nlohmann::json& updater = config.plugins.at("updater");
  ASSERT_EQ(updater.size(), 2u);
  // JSON objects of this type iterate in key order, so "endpoints" comes before "pubkey" however
  // the object was filled.
  EXPECT_EQ(updater.begin().key(), "endpoints");
  ASSERT_EQ(updater["endpoints"].size(), 1u);
  // The endpoint goes through the project's own URL parser, which gives nothing for text that
  // isn't an absolute URL.
  const auto endpoint = parse_url(updater["endpoints"][0].get<std::string>());
  ASSERT_TRUE(endpoint);
  EXPECT_EQ(endpoint->scheme, "https");
  EXPECT_EQ(endpoint->path, "/public/releases/latest.json");

  const std::string pubkey = updater["pubkey"].get<std::string>();
  // 152 base64 characters are 38 groups of four, so they decode to at most 114 bytes.
  ASSERT_EQ(pubkey.size(), 152u);
  // Base64 never decodes to more bytes than it has characters, so a buffer of the encoded size is
  // large enough. The real count arrives in `length`, and the resize below drops the unused tail.
  std::string decoded(pubkey.size(), '\0');
  std::size_t length = 0;
  // Without a set of characters to ignore and without an end pointer, libsodium reports failure
  // unless it consumes the whole text, so stray spaces or trailing characters are caught.
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(),
                              pubkey.data(), pubkey.size(), nullptr, &length, nullptr,
                              sodium_base64_VARIANT_ORIGINAL),
            0);
  decoded.resize(length);
  // A comment line and a key line ("RW" + base64 of the 42 key bytes), each ended by LF.
  const auto first_end = decoded.find('\n');
  // Must hold before the line is cut out: adding 1 to `npos` gives 0, and the whole text would be
  // taken for the key line.
  ASSERT_NE(first_end, std::string::npos);
  EXPECT_EQ(decoded.substr(0, 19), "untrusted comment: ");
  const std::string key_line = decoded.substr(first_end + 1);
  // 42 key bytes take 56 base64 characters, and the line feed makes 57.
  ASSERT_EQ(key_line.size(), 57u);
  EXPECT_EQ(key_line.substr(0, 2), "RW");
  EXPECT_EQ(key_line.back(), '\n');
}

TEST(PackageMetadata, VersionRanksBetweenItsReleaseCandidateAndTheNextPatch) {
  const PackageMetadata metadata = build_package_metadata();
  EXPECT_EQ(metadata.name, "VYRStudio");
  EXPECT_EQ(metadata.description, "VYR Studio");
  EXPECT_EQ(metadata.package_name, "vyr-studio");
  EXPECT_FALSE(metadata.authors.empty());
  EXPECT_EQ(metadata.version, *parse_semver("0.3.2"));
  EXPECT_TRUE(metadata.version.pre_release.empty() && metadata.version.build.empty());
  // The core numbers tie here, and a version with a pre-release part ranks below the same version
  // without one. Against 0.3.3 the patch number decides, 2 against 3.
  EXPECT_TRUE(compare_precedence(metadata.version, *parse_semver("0.3.2-rc.1")) > 0);
  EXPECT_TRUE(compare_precedence(metadata.version, *parse_semver("0.3.3")) < 0);
}

TEST(Url, RejectsTextThatIsNoAbsoluteUrl) {
  for (const char* text : {"", "localhost:1420", "/index.html", "http://", "not a url"}) {
    EXPECT_FALSE(parse_url(text)) << text;
  }
}

}  // namespace
}  // namespace vyr::context
