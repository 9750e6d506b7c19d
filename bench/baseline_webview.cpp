// The benchmarks' baseline: the least a Qt WebEngine application does, one window of the main
// window's size showing an empty page, or the page of the file given (a spinner, for the wait's
// rows; a minimal React page, for the start-up row's floor), loaded by its file address so that
// its scripts load from beside it. Its scene graph is chosen as the application's is, so that
// both paint the same way.
#include <QApplication>
#include <QFileInfo>
#include <QUrl>
#include <QWebEngineView>

#include "scene_graph.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  yut::choose_scene_graph();
  QWebEngineView view;
  view.resize(1040, 700);
  if (argc > 1) {
    const QFileInfo page(QString::fromLocal8Bit(argv[1]));
    if (!page.isFile()) {
      return 1;
    }
    view.load(QUrl::fromLocalFile(page.absoluteFilePath()));
  } else {
    view.setHtml(QStringLiteral("<!doctype html><html><head><title>baseline</title></head>"
                                "<body></body></html>"));
  }
  view.show();
  return QApplication::exec();
}
