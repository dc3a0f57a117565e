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
constexpr RenderChoice kSoftware{true, true};

TEST(RenderMode, TurnsTheDmabufRendererAndGdkGlOffOnlyWhereGlIsSoftwareAndTheUserSaidNothing) {
  const Case cases[] = {
      {"no render node (VM, Xvfb, remote desktop)", {false, false, false, ""}, kSoftware},
      {"render node with llvmpipe behind it", {false, false, true, "llvmpipe (LLVM 15.0.6, 256 bits)"}, kSoftware},
      {"render node with softpipe", {false, false, true, "softpipe"}, kSoftware},
      {"render node with Mesa's classic rasteriser", {false, false, true, "Software Rasterizer"}, kSoftware},
      {"render node with SwiftShader", {false, false, true, "Google SwiftShader"}, kSoftware},
      {"GPU", {false, false, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, kToolkit},
      {"GPU through virgl", {false, false, true, "virgl (Mesa Intel(R) Iris(R) Xe Graphics)"}, kToolkit},
      {"render node whose renderer is unknown", {false, false, true, ""}, kToolkit},
      {"user's setting, no render node", {true, false, false, ""}, kToolkit},
      {"user's setting, software GL", {true, false, true, "llvmpipe"}, kToolkit},
      {"user's setting, GPU", {true, false, true, "AMD Radeon RX 6600 (radeonsi, navi23)"}, kToolkit},
      {"user's GDK_GL, no render node", {false, true, false, ""}, RenderChoice{true, false}},
      {"user's GDK_GL, GPU", {false, true, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, kToolkit},
      {"user's GDK_GL and variable, software GL", {true, true, true, "llvmpipe"}, kToolkit},
  };
  for (const auto& c : cases) {
    const RenderChoice choice = choose_render_mode(c.facts);
    EXPECT_EQ(choice.disable_dmabuf, c.choice.disable_dmabuf) << c.what;
    EXPECT_EQ(choice.disable_gdk_gl, c.choice.disable_gdk_gl) << c.what;
  }
}

}  // namespace
}  // namespace vyr::shell::gtk
