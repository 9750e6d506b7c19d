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

// Each message is a JSON array of [name, payload, target] whose entries, read in order across the
// messages, are the events as sent.
TEST(EventMessages, CarryEveryEventInOrderWithinTheLimit) {
  std::vector<OutgoingEvent> events;
  for (int i = 0; i < 50; ++i) {
    events.push_back(
        line(std::string(static_cast<std::size_t>(i), 'x') + "\"\\\n" + std::to_string(i)));
  }
  events.push_back({"yut://navigate", R"({"view":"login"})", "main"});
  for (const std::size_t limit : {std::size_t{1}, std::size_t{300}, kEventMessageBytes}) {
    const auto messages = event_messages(events, limit);
    std::vector<OutgoingEvent> read;
    for (const auto &message : messages) {
      EXPECT_TRUE(message.size() <= limit || nlohmann::json::parse(message).size() == 1);
      for (const auto &entry : nlohmann::json::parse(message)) {
        read.push_back({entry[0], entry[1].dump(), entry[2]});
      }
    }
    EXPECT_EQ(read, events) << limit;
    EXPECT_EQ(messages.size() == 1, limit == kEventMessageBytes);
  }
  EXPECT_TRUE(event_messages({}).empty());
}

} // namespace
} // namespace yut
