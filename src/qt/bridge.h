// The object each page reaches over its web channel as `shell`: calls in, replies and events out.
#pragma once
#include <QObject>
#include <QString>
#include <set>
#include <string>

namespace yut {

class App;

class Bridge : public QObject {
  Q_OBJECT
public:
  Bridge(App &app, QString label, QObject *parent);

  const QString &label() const { return label_; }
  // Whether calls are taken: only while the page shows our own origin.
  void set_trusted(bool trusted) { trusted_ = trusted; }

  // Runs the command; the answer comes back as `reply` with the same id.
  Q_INVOKABLE void invoke(const QString &id, const QString &command, const QString &args);
  // The page has listeners for these events now (a JSON array of names), and for no other.
  Q_INVOKABLE void listening(const QString &names);

signals:
  void reply(const QString &id, bool ok, const QString &value);
  // `target`: "any" for an event sent to every window, else this window's label.
  void event(const QString &name, const QString &payload, const QString &target);
  // Events that gathered before the page could be sent them, in order: a JSON array of
  // [name, payload, target] entries, each as `event` would carry it (the payload as JSON).
  void events(const QString &batch);
  // What the page said it listens to, for the shell to send it only those events.
  void listensTo(const std::set<std::string, std::less<>> &names);

private:
  App &app_;
  QString label_;
  bool trusted_ = false;
};

} // namespace yut
