#pragma once
// How the web views render, decided once before the first web process starts. Where the
// machine renders GL only in software (no GPU render node, or a software rasteriser behind it),
// WebKit's DMA-BUF renderer falls back to software GL, which makes the first frames of a page
// take seconds and the web process much bigger; there the program turns that renderer off,
// unless the user has set the variable. With that renderer off (by either) on such a machine,
// nothing in this process draws with GL, and GTK's X11 backend is kept from loading the GL
// driver (llvmpipe, with LLVM) only to choose GL visuals. Where a GPU renders, the toolkit's
// defaults stay.
#include <string_view>

namespace vyr::shell::gtk {

inline constexpr const char* kDisableDmabufVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";
inline constexpr const char* kGdkGlVariable = "GDK_GL";

struct RenderFacts {
  bool variable_set = false;     // WEBKIT_DISABLE_DMABUF_RENDERER is in the environment
  bool variable_off = false;     // ... with a value other than "0" (WebKit's reading: renderer off)
  bool gdk_gl_set = false;       // GDK_GL is in the environment
  bool render_node = false;      // some /dev/dri/renderD* exists
  std::string_view gl_renderer;  // GL_RENDERER of that node; empty when unknown
};

// llvmpipe, softpipe, swrast, SwiftShader and the like.
bool is_software_renderer(std::string_view gl_renderer);

struct RenderChoice {
  bool disable_dmabuf = false;  // WEBKIT_DISABLE_DMABUF_RENDERER=1
  bool disable_gdk_gl = false;  // GDK_GL=disable
  friend bool operator==(const RenderChoice&, const RenderChoice&) = default;
};

// Turning hardware acceleration off as well (policy NEVER) paints no sooner where GL is software
// and costs the web process more memory, so the policy keeps the toolkit's default.
RenderChoice choose_render_mode(const RenderFacts& facts);

// Looks at the environment and the machine (the render node's GL renderer is asked for only
// when a node exists) and sets the variables for this process and the web processes it starts
// as `choose_render_mode` says. setenv is not safe while other threads run: called once, by
// prepare_platform.
void apply_render_mode();

}  // namespace vyr::shell::gtk
