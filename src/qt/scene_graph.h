// The windows' scene graph, chosen once the application object exists and before any window or
// page does (both read it when they are made).
#pragma once
#include "renderer.h"

namespace yut {

// Chooses by YUT_RENDERER or, without it, by the OpenGL renderer of the display, read from a
// context made for the purpose; the software scene graph is set when chosen.
RendererChoice choose_scene_graph();

// The choice's record ("window.renderer"), written once the log has its file; a refused
// YUT_RENDERER value is a "fail" record of its own.
void log_scene_graph(const RendererChoice &choice);

} // namespace yut
