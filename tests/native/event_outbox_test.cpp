#include "event_outbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace yut {
namespace {

OutgoingEvent line(const std::string &text) {
  return {"yut://line", nlohmann::json{{"id", "s"}, {"line", text}}.dump(), "any"};
}

TEST(EventOutbox, OnlyThePutIntoAnEmptyQueueAsksForASending) {
  EventOutbox outbox;
  EXPECT_TRUE(outbox.put("main", line("a")));
  EXPECT_FALSE(outbox.put("main", line("b")));
  EXPECT_TRUE(outbox.put("popover", line("a")));
  EXPECT_EQ(outbox.take("main"), (std::vector{line("a"), line("b")}));
  EXPECT_TRUE(outbox.take("main").empty());
  EXPECT_TRUE(outbox.put("main", line("c")));
  EXPECT_EQ(outbox.take("popover"), std::vector{line("a")});
}

// Until its page says what it listens to, a window is sent everything; then only those events,
// as the page said last.
TEST(EventOutbox, AWindowIsSentOnlyTheEventsItsPageListensTo) {
  const OutgoingEvent changed{"yut://changed", "{}", "any"};
  EventOutbox outbox;
  EXPECT_TRUE(outbox.put("popover", line("a")));
  outbox.set_heard("popover", {"yut://changed"});
  EXPECT_FALSE(outbox.put("popover", line("b")));
  EXPECT_FALSE(outbox.put("popover", changed)); // the queue already waits for a sending
  EXPECT_TRUE(outbox.put("main", line("b")));
  EXPECT_EQ(outbox.take("popover"), (std::vector{line("a"), changed}));

  outbox.set_heard("popover", {"yut://line"});
  EXPECT_FALSE(outbox.put("popover", changed));
  EXPECT_TRUE(outbox.put("popover", line("c")));
  EXPECT_EQ(outbox.take("popover"), std::vector{line("c")});
  outbox.set_heard("popover", {});
  EXPECT_FALSE(outbox.put("popover", line("d")));
  EXPECT_TRUE(outbox.take("popover").empty());
}

// Each message is a JSON array of [name, target, [payload, ...]] groups whose payloads, read in
// order across the messages, are the events as sent.
TEST(EventMessages, CarryEveryEventInOrderWithinTheLimit) {
  std::vector<OutgoingEvent> events;
  for (int i = 0; i < 50; ++i) {
    events.push_back(
        line(std::string(static_cast<std::size_t>(i), 'x') + "\"\\\n" + std::to_string(i)));
  }
  events.push_back({"yut://navigate", R"({"view":"login"})", "main"});
  events.push_back({"yut://navigate", R"({"view":"doctor"})", "any"});
  events.push_back(line("after"));
  for (const std::size_t limit : {std::size_t{1}, std::size_t{300}, kEventMessageBytes}) {
    const auto messages = event_messages(events, limit);
    std::vector<OutgoingEvent> read;
    for (const auto &message : messages) {
      const auto groups = nlohmann::json::parse(message);
      EXPECT_TRUE(message.size() <= limit || (groups.size() == 1 && groups[0][2].size() == 1));
      for (const auto &group : nlohmann::json::parse(message)) {
        for (const auto &payload : group[2]) {
          read.push_back({group[0], payload.dump(), group[1]});
        }
      }
    }
    EXPECT_EQ(read, events) << limit;
    EXPECT_EQ(messages.size() == 1, limit == kEventMessageBytes);
  }
  // One group for each run of the same event to the same windows.
  EXPECT_EQ(nlohmann::json::parse(event_messages(events).front()).size(), 4u);
  EXPECT_TRUE(event_messages({}).empty());
}

} // namespace
} // namespace yut
