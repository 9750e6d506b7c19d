// The benchmarks' baseline: the least a Qt WebEngine application does, one window of the main
// window's size showing an empty page, or the page of the file given (a spinner, for the wait's
// rows). Its scene graph is chosen as the application's is, so that both paint the same way.
#include <QApplication>
#include <QFile>
#include <QWebEngineView>

#include "scene_graph.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  yut::choose_scene_graph();
  QString html = QStringLiteral("<!doctype html><html><head><title>baseline</title></head>"
                                "<body></body></html>");
  if (argc > 1) {
    QFile page(QString::fromLocal8Bit(argv[1]));
    if (!page.open(QIODevice::ReadOnly)) {
      return 1;
    }
    html = QString::fromUtf8(page.readAll());
  }
  QWebEngineView view;
  view.resize(1040, 700);
  view.setHtml(html);
  view.show();
  return QApplication::exec();
}
