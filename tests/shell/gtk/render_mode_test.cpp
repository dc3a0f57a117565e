/*
 * Checks the choice of render mode as a pure function: each table row gives the facts about the
 * machine and the user's settings, and the two switches that must follow. No display or GPU is
 * needed, because the renderer's name is passed in as text.
 */
#include "shell/gtk/render_mode.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::gtk {
namespace {

struct Case {
  const char* what;
  RenderFacts facts;
  RenderChoice choice;
};

constexpr RenderChoice kToolkit{false, false};
// The first value turns off the dmabuf renderer, the second GDK's GL.
constexpr RenderChoice kSoftware{true, true};
constexpr RenderChoice kGlOnly{false, true};  // the user's variable stands; GDK's GL goes

TEST(RenderMode, TurnsTheDmabufRendererAndGdkGlOffOnlyWhereGlIsSoftwareAndTheUserLeftThemAlone) {
  // The facts are, in order: the user's variable is set, it turns the renderer off, GDK_GL is set,
  // a render node exists, and the renderer's name. A missing node counts as software GL, but a
  // node with an empty name counts as a GPU. A setting made by the user blocks only its own
  // switch, except that a renderer kept on with 0 leaves both alone.
  const Case cases[] = {
      {"no render node (VM, Xvfb, remote desktop)", {false, false, false, false, ""}, kSoftware},
      {"render node with llvmpipe behind it", {false, false, false, true, "llvmpipe (LLVM 15.0.6, 256 bits)"}, kSoftware},
      {"render node with softpipe", {false, false, false, true, "softpipe"}, kSoftware},
      {"render node with Mesa's classic rasteriser", {false, false, false, true, "Software Rasterizer"}, kSoftware},
      {"render node with SwiftShader", {false, false, false, true, "Google SwiftShader"}, kSoftware},
      {"GPU", {false, false, false, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, kToolkit},
      {"GPU through virgl", {false, false, false, true, "virgl (Mesa Intel(R) Iris(R) Xe Graphics)"}, kToolkit},
      {"render node whose renderer is unknown", {false, false, false, true, ""}, kToolkit},
      {"user turned the renderer off, no render node", {true, true, false, false, ""}, kGlOnly},
      {"user turned the renderer off, software GL", {true, true, false, true, "llvmpipe"}, kGlOnly},
      {"user turned the renderer off, GPU", {true, true, false, true, "AMD Radeon RX 6600 (radeonsi, navi23)"}, kToolkit},
      {"user kept the renderer on (0), no render node", {true, false, false, false, ""}, kToolkit},
      {"user's GDK_GL, no render node", {false, false, true, false, ""}, RenderChoice{true, false}},
      {"user's GDK_GL, GPU", {false, false, true, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, kToolkit},
      {"user's GDK_GL and variable, software GL", {true, true, true, true, "llvmpipe"}, kToolkit},
  };
  for (const auto& c : cases) {
    const RenderChoice choice = choose_render_mode(c.facts);
    EXPECT_EQ(choice.disable_dmabuf, c.choice.disable_dmabuf) << c.what;
    EXPECT_EQ(choice.disable_gdk_gl, c.choice.disable_gdk_gl) << c.what;
  }
}

}  // namespace
}  // namespace vyr::shell::gtk
