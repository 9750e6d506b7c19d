/*
 * Decides between the hardware and software renderers. The requested value must match a renderer
 * name exactly, and a match forces the choice without calling the probe. Otherwise a non-empty
 * value is kept as refused and the probe is called. Hardware is chosen only when the probe reports
 * a non-empty string naming none of the processor renderers.
 */
#include "renderer.h"

#include <algorithm>
#include <array>

#include "text.h"

namespace yut {

namespace {

// How Mesa names its renderers that run on the processor.
constexpr std::array<std::string_view, 4> kSoftwareRenderers = {"llvmpipe", "softpipe", "swrast",
                                                                "software rasterizer"};

bool drawn_by_processor(std::string_view gl_renderer) {
  // Lowercasing makes the match case-insensitive, so "LLVMpipe" counts like "llvmpipe".
  const std::string lower = ascii_lower(gl_renderer);
  return std::ranges::any_of(kSoftwareRenderers,
                             [&](std::string_view name) { return lower.find(name) != lower.npos; });
}

} // namespace

std::string_view renderer_name(Renderer renderer) {
  return renderer == Renderer::Software ? "software" : "hardware";
}

RendererChoice choose_renderer(const char *requested,
                               const std::function<std::optional<std::string>()> &gl_renderer) {
  RendererChoice choice;
  const std::string_view value = requested != nullptr ? requested : "";
  // This comparison is case-sensitive: "Software" names neither renderer, so it is refused and the
  // probe decides.
  for (Renderer renderer : {Renderer::Software, Renderer::Hardware}) {
    if (value == renderer_name(renderer)) {
      choice.renderer = renderer;
      choice.forced = true;
      return choice;
    }
  }
  if (!value.empty()) {
    choice.refused = std::string(value);
  }
  choice.gl_renderer = gl_renderer();
  // An empty renderer string counts as no OpenGL and gives software.
  const bool usable = choice.gl_renderer && !choice.gl_renderer->empty();
  choice.renderer =
      usable && !drawn_by_processor(*choice.gl_renderer) ? Renderer::Hardware : Renderer::Software;
  return choice;
}

} // namespace yut
