/*
 * Tests choose_renderer, which takes an optional requested value and a callable that reports the
 * OpenGL renderer string, and returns the renderer to use together with whether it was forced, the
 * string it was given and any request it refused. Without a valid request the string decides:
 * software rasterisers, an empty string or no OpenGL context give Software, and anything else
 * gives Hardware, even when the string mentions LLVM.
 */
#include <gtest/gtest.h>

#include "renderer.h"

namespace yut {
namespace {

TEST(RendererChoice, FollowsWhoDrawsOpenGL) {
  const std::pair<std::optional<std::string>, Renderer> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", Renderer::Software},
      {"softpipe", Renderer::Software},
      {"Software Rasterizer", Renderer::Software},
      {"Mesa DRI swrast", Renderer::Software},
      {"LLVMPIPE", Renderer::Software},
      {"", Renderer::Software},
      {std::nullopt, Renderer::Software}, // no OpenGL context at all
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Renderer::Hardware},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", Renderer::Hardware},
      // A GPU whose compiler is LLVM is still a GPU.
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
       Renderer::Hardware},
      {"SVGA3D; build: RELEASE; LLVM;", Renderer::Hardware},
      {"virgl (NVIDIA GeForce RTX 3060)", Renderer::Hardware},
  };
  for (const auto &[gl, expected] : cases) {
    // A null request leaves the choice to the reported string, which comes back unchanged in
    // gl_renderer.
    const RendererChoice choice = choose_renderer(nullptr, [&] { return gl; });
    EXPECT_EQ(choice.renderer, expected) << gl.value_or("(none)");
    EXPECT_FALSE(choice.forced);
    EXPECT_EQ(choice.gl_renderer, gl);
  }
}

TEST(RendererChoice, TheVariableForcesEitherWithoutAskingThePlatform) {
  const std::tuple<const char *, std::string, Renderer> cases[] = {
      {"software", "NVIDIA GeForce GTX 1080/PCIe/SSE2", Renderer::Software},
      {"hardware", "llvmpipe (LLVM 15.0.6, 256 bits)", Renderer::Hardware},
  };
  for (const auto &[requested, gl, expected] : cases) {
    int asked = 0;
    // The callable counts its calls, so asked staying at 0 shows that a valid request skips the
    // platform query entirely.
    const RendererChoice choice = choose_renderer(requested, [&, gl = gl] {
      ++asked;
      return std::optional(gl);
    });
    EXPECT_EQ(choice.renderer, expected) << requested;
    EXPECT_TRUE(choice.forced);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(choice.refused);
  }
}

TEST(RendererChoice, AnyOtherValueIsRefusedAndThePlatformDecides) {
  for (const char *requested : {"", "Software", "gpu", " hardware", "auto"}) {
    const RendererChoice choice =
        choose_renderer(requested, [] { return std::optional<std::string>("softpipe"); });
    EXPECT_EQ(choice.renderer, Renderer::Software) << requested;
    EXPECT_FALSE(choice.forced);
    // An empty request counts as no request, so refused stays empty; any other unknown value comes
    // back in refused, with case and spaces kept, since "Software" and " hardware" are refused
    // too.
    EXPECT_EQ(choice.refused, *requested == '\0' ? std::nullopt : std::optional(requested));
  }
}

} // namespace
} // namespace yut
