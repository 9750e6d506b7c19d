// The start-up benchmark's baseline: the least a Qt WebEngine application does, one window of
// the main window's size showing an empty page.
#include <QApplication>
#include <QWebEngineView>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QWebEngineView view;
  view.resize(1040, 700);
  view.setHtml(QStringLiteral("<!doctype html><html><head><title>baseline</title></head>"
                              "<body></body></html>"));
  view.show();
  return QApplication::exec();
}
