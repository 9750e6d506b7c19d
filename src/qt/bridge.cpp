#include "bridge.h"

#include <QPointer>

#include "commands.h"
#include "json_depth.h"
#include "main_thread.h"

namespace yut {

Bridge::Bridge(App &app, QString label, QObject *parent)
    : QObject(parent), app_(app), label_(std::move(label)) {}

void Bridge::invoke(const QString &id, const QString &command, const QString &args) {
  if (!trusted_) {
    emit reply(id, false, "the shell does not answer this page");
    return;
  }
  Call call;
  call.command = command.toStdString();
  call.window = label_.toStdString();
  auto parsed = parse_page_json(args.toStdString());
  QPointer<Bridge> self(this);
  call.respond = [self, id](Result<std::string> answer) {
    const bool ok = answer.has_value();
    const QString value = QString::fromStdString(ok ? *answer : answer.error());
    // Task commands answer from the pool: the signal goes out on the main thread, by way of the
    // application object, which outlives the window this bridge may go with meanwhile.
    post_to_main([self, id, ok, value] {
      if (self) {
        emit self->reply(id, ok, value);
      }
    });
  };
  if (!parsed) {
    call.respond(fail("invalid args for command `" + call.command + "`: " + parsed.error()));
    return;
  }
  call.args = std::move(*parsed);
  invoke_command(app_, std::move(call));
}

void Bridge::listening(const QString &names) {
  if (!trusted_) {
    return;
  }
  auto parsed = parse_page_json(names.toStdString());
  if (!parsed || !parsed->is_array()) {
    return; // not our bridge script's: nothing changes
  }
  std::set<std::string, std::less<>> heard;
  for (const auto &name : *parsed) {
    if (!name.is_string()) {
      return;
    }
    heard.insert(name.get<std::string>());
  }
  emit listensTo(heard);
}

} // namespace yut
