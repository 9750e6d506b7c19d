#include "event_outbox.h"

#include <utility>

#include "text.h"

namespace yut {

bool EventOutbox::put(std::string_view window, OutgoingEvent event) {
  std::lock_guard lock(mutex_);
  auto found = queued_.find(window);
  if (found == queued_.end()) {
    found = queued_.emplace(std::string(window), std::vector<OutgoingEvent>{}).first;
  }
  found->second.push_back(std::move(event));
  return found->second.size() == 1;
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
  for (const auto &event : events) {
    const std::size_t entry = event.name.size() + event.payload.size() + event.target.size() + 12;
    if (!message.empty() && message.size() + entry > limit) {
      messages.push_back(std::move(message) + "]");
      message.clear();
    }
    message += message.empty() ? "[[\"" : ",[\"";
    append_json_escaped(message, event.name);
    message += "\",";
    message += event.payload;
    message += ",\"";
    append_json_escaped(message, event.target);
    message += "\"]";
  }
  if (!message.empty()) {
    messages.push_back(std::move(message) + "]");
  }
  return messages;
}

} // namespace yut
