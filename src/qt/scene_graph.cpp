/*
 * Chooses the scene graph and records the choice. choose_renderer decides from YUT_RENDERER and
 * calls the local probe only when the variable does not force a renderer. The probe makes a
 * temporary context on an offscreen surface and reads its GL_RENDERER string. It gives nothing
 * when either the context or the surface cannot be made.
 */
#include "scene_graph.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "log.h"

namespace yut {

namespace {

std::optional<std::string> gl_renderer_string() {
  QOpenGLContext context;
  if (!context.create()) {
    return std::nullopt;
  }
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) {
    return std::nullopt;
  }
  const auto *text = context.functions()->glGetString(GL_RENDERER);
  std::optional<std::string> renderer;
  if (text != nullptr) {
    renderer = reinterpret_cast<const char *>(text);
  }
  // Releases the context before it and the surface are destroyed at the end of this scope.
  context.doneCurrent();
  return renderer;
}

} // namespace

RendererChoice choose_scene_graph() {
  RendererChoice choice = choose_renderer(std::getenv("YUT_RENDERER"), gl_renderer_string);
  // Only the software choice changes the graphics API; a hardware choice leaves Qt's default in
  // place.
  if (choice.renderer == Renderer::Software) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  }
  return choice;
}

void log_scene_graph(const RendererChoice &choice) {
  if (choice.refused) {
    log_fail("window.renderer",
             "YUT_RENDERER is neither software nor hardware: " + *choice.refused);
  }
  nlohmann::json detail = {{"renderer", renderer_name(choice.renderer)}, {"forced", choice.forced}};
  if (choice.gl_renderer) {
    detail["gl"] = *choice.gl_renderer;
  }
  log_shell("window.renderer", "ok", detail);
}

} // namespace yut
