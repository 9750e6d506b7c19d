// Events on their way to the pages, held per window until the GUI thread sends them. Events that
// pile up while it is busy (the lines of a fast stream) leave as a few messages instead of one
// message each, in their order; the page's bridge script hands them to its listeners one by one.
#pragma once
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace yut {

struct OutgoingEvent {
  std::string name;
  std::string payload; // JSON text
  std::string target;  // "any", or the label of the one window it was sent to
  bool operator==(const OutgoingEvent &) const = default;
};

// Events leave in messages of at most about this many bytes, so a long burst does not become one
// message the page has to take in at once.
inline constexpr std::size_t kEventMessageBytes = 256 * 1024;

// Any thread may put; the GUI thread takes. A page says which events it has listeners for; an
// event none of them would hear is not queued for its window (a stream's lines then go only to
// the page that runs it). Until its page has said, a window is sent every event.
class EventOutbox {
public:
  // Queues `event` for `window`, unless the window's page has no listener for it; true when the
  // window's queue was empty, so that the caller arranges one sending for what gathers until then.
  bool put(std::string_view window, OutgoingEvent event);
  // The names of the events the page in `window` listens to now, replacing what it said before
  // (a reloaded page says it again as its listeners come).
  void set_heard(std::string_view window, std::set<std::string, std::less<>> names);
  // Everything queued for `window`, oldest first, leaving its queue empty.
  std::vector<OutgoingEvent> take(std::string_view window);

private:
  std::mutex mutex_;
  std::map<std::string, std::vector<OutgoingEvent>, std::less<>> queued_;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> heard_;
};

// The messages that carry `events` in order: each a JSON array of [name, target, [payload, ...]]
// groups, one for each run of events with the same name and target, with the payloads' JSON
// inlined; at most kEventMessageBytes unless one event alone is longer.
std::vector<std::string> event_messages(const std::vector<OutgoingEvent> &events,
                                        std::size_t limit = kEventMessageBytes);

} // namespace yut
