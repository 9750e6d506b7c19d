/*
 * Tests the three-state record of whether a notification area exists: area_at_setup gives the
 * first state, area_after_wait settles it once waiting ends, and close_quits decides whether
 * closing the window quits the program, which happens only when the state is Missing and no area
 * is present.
 */
#include "notification_area.h"

#include <gtest/gtest.h>

namespace yut {
namespace {

TEST(NotificationArea, ClosingQuitsOnlyWhenNoAreaCameAndNoneIsThere) {
  EXPECT_EQ(area_at_setup(true), AreaState::Present);
  EXPECT_EQ(area_at_setup(false), AreaState::Awaited);

  struct Case {
    AreaState before;
    bool present;
    AreaState after;
  };
  // Only Awaited changes when the wait ends; Present and Missing stay as they are, whatever is
  // present at that moment.
  const Case waits[] = {
      {AreaState::Awaited, false, AreaState::Missing},
      {AreaState::Awaited, true, AreaState::Present},
      {AreaState::Present, false, AreaState::Present}, // one seen at set-up settles it
      {AreaState::Missing, true, AreaState::Missing},
  };
  for (const auto &c : waits) {
    EXPECT_EQ(area_after_wait(c.before, c.present), c.after)
        << static_cast<int>(c.before) << " " << c.present;
  }

  EXPECT_TRUE(close_quits(AreaState::Missing, false));
  EXPECT_FALSE(close_quits(AreaState::Missing, true));  // one came later: the icon shows
  EXPECT_FALSE(close_quits(AreaState::Awaited, false)); // it may still come
  EXPECT_FALSE(close_quits(AreaState::Present, false));
}

} // namespace
} // namespace yut
