/*
 * Decides from the environment and the machine's GL driver whether to switch off WebKit's DMA-BUF
 * renderer and GDK's GL, and exports the outcome as environment variables. apply_render_mode
 * gathers the facts, choose_render_mode turns them into a choice without touching the system, and
 * the choice is written back with setenv. The EGL probe is skipped when its answer could not
 * change anything.
 */
#include "shell/gtk/render_mode.hpp"

#include <glob.h>

#include <array>
#include <cstdlib>
#include <string>

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace vyr::shell::gtk {

namespace {

// Only `text` is lowered, and only its ASCII letters, so `word` must already be lower case:
// "SwiftShader" matches "swiftshader".
bool contains_word(std::string_view text, std::string_view word) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.find(word) != std::string::npos;
}

bool render_node_exists() {
  glob_t found{};
  const bool any = glob("/dev/dri/renderD*", GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0;
  globfree(&found);
  return any;
}

// GL_RENDERER of the GL that Mesa gives a display without a window system (the first render
// node); empty when none answers.
std::string render_node_gl_renderer() {
  auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display) return {};
  EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return {};
  std::string renderer;
  if (eglBindAPI(EGL_OPENGL_ES_API)) {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context != EGL_NO_CONTEXT) {
      if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        auto get_string = reinterpret_cast<GetString>(eglGetProcAddress("glGetString"));
        if (const unsigned char* text = get_string ? get_string(kGlRenderer) : nullptr) {
          // The string belongs to the GL implementation, so it is copied before the context goes.
          renderer = reinterpret_cast<const char*>(text);
        }
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      }
      eglDestroyContext(display, context);
    }
  }
  eglTerminate(display);
  return renderer;
}

}  // namespace

bool is_software_renderer(std::string_view gl_renderer) {
  constexpr std::array<std::string_view, 5> kSoftware = {"llvmpipe", "softpipe", "swrast", "software",
                                                         "swiftshader"};
  for (auto word : kSoftware) {
    if (contains_word(gl_renderer, word)) return true;
  }
  return false;
}

RenderChoice choose_render_mode(const RenderFacts& facts) {
  // An empty renderer behind an existing node counts as hardware, so a probe without an answer
  // keeps the defaults.
  const bool software_only = !facts.render_node || is_software_renderer(facts.gl_renderer);
  if (!software_only) return {};
  RenderChoice choice;
  choice.disable_dmabuf = !facts.variable_set;
  // With the DMA-BUF variable at "0" both operands are false and GDK's GL is left alone; with both
  // variables unset on llvmpipe, both switches come out true.
  const bool dmabuf_off = choice.disable_dmabuf || facts.variable_off;
  choice.disable_gdk_gl = dmabuf_off && !facts.gdk_gl_set;
  return choice;
}

// When the probe is skipped, render_node stays false and looks like software, yet the variables
// already set keep both switches false.
void apply_render_mode() {
  RenderFacts facts;
  const char* variable = std::getenv(kDisableDmabufVariable);
  facts.variable_set = variable != nullptr;
  facts.variable_off = variable && std::string_view(variable) != "0";
  facts.gdk_gl_set = std::getenv(kGdkGlVariable) != nullptr;
  // Declared outside the block because facts.gl_renderer is a view into it that is still read when
  // the choice is made.
  std::string renderer;
  // Nothing to decide when the user has set both, or kept the DMA-BUF renderer on.
  if (!(facts.variable_set && (facts.gdk_gl_set || !facts.variable_off))) {
    facts.render_node = render_node_exists();
    if (facts.render_node) renderer = render_node_gl_renderer();
    facts.gl_renderer = renderer;
  }
  // The web processes inherit the environment, so they render the same way.
  const RenderChoice choice = choose_render_mode(facts);
  // Each switch is true only when its variable was absent, so overwriting never replaces a user's
  // value.
  if (choice.disable_dmabuf) setenv(kDisableDmabufVariable, "1", 1);
  if (choice.disable_gdk_gl) setenv(kGdkGlVariable, "disable", 1);
}

}  // namespace vyr::shell::gtk
