/*
 * Queues outgoing events per window under one mutex and packs a taken batch into size-bounded JSON
 * messages. put drops events the window's page does not hear and reports when a queue turns
 * non-empty; take empties the queue, and event_messages packs what it returned.
 */
#include "event_outbox.h"

#include <utility>

#include "text.h"

namespace yut {

bool EventOutbox::put(std::string_view window, OutgoingEvent event) {
  std::lock_guard lock(mutex_);
  // A window with no heard entry gets every event; once set_heard has run, only listed names are
  // queued, and an empty set drops everything.
  if (auto heard = heard_.find(window);
      heard != heard_.end() && !heard->second.contains(event.name)) {
    return false;
  }
  auto found = queued_.find(window);
  if (found == queued_.end()) {
    found = queued_.emplace(std::string(window), std::vector<OutgoingEvent>{}).first;
  }
  found->second.push_back(std::move(event));
  return found->second.size() == 1;
}

void EventOutbox::set_heard(std::string_view window, std::set<std::string, std::less<>> names) {
  std::lock_guard lock(mutex_);
  heard_.insert_or_assign(std::string(window), std::move(names));
}

std::vector<OutgoingEvent> EventOutbox::take(std::string_view window) {
  std::lock_guard lock(mutex_);
  std::vector<OutgoingEvent> out;
  if (auto found = queued_.find(window); found != queued_.end()) {
    out.swap(found->second);
  }
  return out;
}

std::vector<std::string> event_messages(const std::vector<OutgoingEvent> &events,
                                        std::size_t limit) {
  std::vector<std::string> messages;
  std::string message;
  const OutgoingEvent *group = nullptr; // the first event of the message's last group
  for (const auto &event : events) {
    bool joins = group != nullptr && event.name == group->name && event.target == group->target;
    const std::size_t entry =
        event.payload.size() + (joins ? 1 : event.name.size() + event.target.size() + 12);
    if (!message.empty() && message.size() + entry + 3 > limit) {
      messages.push_back(std::move(message) + "]]]");
      message.clear();
      // A run cut off by the limit starts again in the next message under its own name and target.
      joins = false;
    }
    if (joins) {
      message += ',';
    } else {
      message += message.empty() ? "[[\"" : "]],[\"";
      append_json_escaped(message, event.name);
      message += "\",\"";
      append_json_escaped(message, event.target);
      message += "\",[";
      group = &event;
    }
    message += event.payload;
  }
  if (!message.empty()) {
    messages.push_back(std::move(message) + "]]]");
  }
  return messages;
}

} // namespace yut
