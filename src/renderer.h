// Which scene graph paints the windows. Where OpenGL is drawn by the processor (a virtual machine,
// a remote desktop, a virtual X server), the hardware path costs a core or two for a turning
// spinner and holds input back for seconds, while Qt Quick's software scene graph paints the same
// for a fraction; where a GPU draws, the hardware path stays.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace yut {

enum class Renderer { Software, Hardware };

// "software" or "hardware".
std::string_view renderer_name(Renderer renderer);

struct RendererChoice {
  Renderer renderer = Renderer::Hardware;
  // Whether YUT_RENDERER decided (the platform was then not asked).
  bool forced = false;
  // The OpenGL renderer the platform reported, when it was asked and had one.
  std::optional<std::string> gl_renderer;
  // A YUT_RENDERER value that names neither renderer; it is ignored.
  std::optional<std::string> refused;
};

// YUT_RENDERER's value (nullptr when unset) forces "software" or "hardware"; unset, empty or
// anything else leaves the choice to `gl_renderer`, called only then, which gives the OpenGL
// renderer string of the display or nullopt when no OpenGL context can be made. Software where
// there is none, or where the renderer is one of Mesa's processor renderers (llvmpipe, softpipe,
// swrast).
RendererChoice choose_renderer(const char *requested,
                               const std::function<std::optional<std::string>()> &gl_renderer);

} // namespace yut
