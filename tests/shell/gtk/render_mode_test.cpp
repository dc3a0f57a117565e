#include "shell/gtk/render_mode.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::gtk {
namespace {

struct Case {
  const char* what;
  RenderFacts facts;
  bool disable_dmabuf;
};

TEST(RenderMode, TurnsTheDmabufRendererOffOnlyWhereGlIsSoftwareAndTheUserSaidNothing) {
  const Case cases[] = {
      {"no render node (VM, Xvfb, remote desktop)", {false, false, ""}, true},
      {"render node with llvmpipe behind it", {false, true, "llvmpipe (LLVM 15.0.6, 256 bits)"}, true},
      {"render node with softpipe", {false, true, "softpipe"}, true},
      {"render node with Mesa's classic rasteriser", {false, true, "Software Rasterizer"}, true},
      {"render node with SwiftShader", {false, true, "Google SwiftShader"}, true},
      {"GPU", {false, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, false},
      {"GPU through virgl", {false, true, "virgl (Mesa Intel(R) Iris(R) Xe Graphics)"}, false},
      {"render node whose renderer is unknown", {false, true, ""}, false},
      {"user's setting, no render node", {true, false, ""}, false},
      {"user's setting, software GL", {true, true, "llvmpipe"}, false},
      {"user's setting, GPU", {true, true, "AMD Radeon RX 6600 (radeonsi, navi23)"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(should_disable_dmabuf(c.facts), c.disable_dmabuf) << c.what;
  }
}

}  // namespace
}  // namespace vyr::shell::gtk
