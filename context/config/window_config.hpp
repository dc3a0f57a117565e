/*
 * Holds the settings of one window as plain values that can be copied and compared. Members with a
 * fixed default carry it directly, while those where "not set" must stay visible are optional. The
 * small structs and enums before WindowConfig are its member types, and each struct's equality is
 * generated member by member, so comparing two windows reaches down through all of them.
 */
#pragma once
// One window's settings. Member names are the configuration keys, in their order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vyr::context {

// A page inside the embedded front end (`app`) or an outside URL.
struct WindowUrl {
  // WindowUrl is filled by position (kind, then value) in main_window_config, so keep this member
  // order.
  enum class Kind { app, external };
  Kind kind = Kind::app;
  std::string value = "index.html";
  bool operator==(const WindowUrl&) const = default;
};

struct PreventOverflowMargin {
  double width = 0;
  double height = 0;
  bool operator==(const PreventOverflowMargin&) const = default;
};

struct LogicalPosition {
  double x = 0;
  double y = 0;
  bool operator==(const LogicalPosition&) const = default;
};

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  // Opaque unless stated, so a Color given only red, green and blue is solid.
  std::uint8_t alpha = 255;
  bool operator==(const Color&) const = default;
};

struct WindowEffectsConfig {
  std::vector<std::string> effects;
  std::optional<std::string> state;
  std::optional<double> radius;
  std::optional<Color> color;
  bool operator==(const WindowEffectsConfig&) const = default;
};

enum class Theme { dark, light };
enum class TitleBarStyle { visible, transparent, overlay };
enum class BackgroundThrottlingPolicy { disabled, suspend, throttle };
// "default" alone cannot be an enumerator name, as it is a C++ keyword.
enum class ScrollBarStyle { default_style, fluent_overlay };

// Title a window gets when its configuration names none.
inline constexpr const char* default_window_title = "VYR Studio";

struct WindowConfig {
  std::string label = "main";
  bool create = true;
  WindowUrl url;
  std::optional<std::string> userAgent;
  bool dragDropEnabled = true;
  bool center = false;
  // x and y are separate optionals, so one can be set without the other; 0 is a real coordinate
  // and not the same as unset.
  std::optional<double> x;
  std::optional<double> y;
  double width = 800;
  double height = 600;
  std::optional<double> minWidth;
  std::optional<double> minHeight;
  std::optional<double> maxWidth;
  std::optional<double> maxHeight;
  // Three cases: no value, a plain flag, or a margin. Test for a value first, then for the
  // alternative held; a stored false still counts as a value.
  std::optional<std::variant<bool, PreventOverflowMargin>> preventOverflow;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::string title = default_window_title;
  bool fullscreen = false;
  bool focus = true;
  bool focusable = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool alwaysOnBottom = false;
  bool alwaysOnTop = false;
  bool visibleOnAllWorkspaces = false;
  bool contentProtected = false;
  bool skipTaskbar = false;
  std::optional<std::string> windowClassname;
  std::optional<Theme> theme;
  TitleBarStyle titleBarStyle = TitleBarStyle::visible;
  std::optional<LogicalPosition> trafficLightPosition;
  bool hiddenTitle = false;
  bool acceptFirstMouse = false;
  std::optional<std::string> tabbingIdentifier;
  std::optional<std::string> additionalBrowserArgs;
  bool shadow = true;
  std::optional<WindowEffectsConfig> windowEffects;
  bool incognito = false;
  std::optional<std::string> parent;
  std::optional<std::string> proxyUrl;
  bool zoomHotkeysEnabled = false;
  bool browserExtensionsEnabled = false;
  bool useHttpsScheme = false;
  // Unset, true and false are distinct; testing the optional itself tells only whether a choice
  // was made.
  std::optional<bool> devtools;
  std::optional<Color> backgroundColor;
  std::optional<BackgroundThrottlingPolicy> backgroundThrottling;
  bool javascriptDisabled = false;
  bool allowLinkPreview = true;
  bool disableInputAccessoryView = false;
  std::optional<std::string> dataDirectory;
  std::optional<std::array<std::uint8_t, 16>> dataStoreIdentifier;
  ScrollBarStyle scrollBarStyle = ScrollBarStyle::default_style;

  // Doubles compare exactly, and a member added above joins the comparison by itself.
  bool operator==(const WindowConfig&) const = default;
};

// The configured first window.
WindowConfig main_window_config();

}  // namespace vyr::context
