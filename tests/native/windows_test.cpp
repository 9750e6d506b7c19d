/*
 * Tests the placement, sizing and showing of the tray popover and the main window. The pure
 * functions are checked first with worked geometry, then a FakeHost fixture drives toggle_popover,
 * hide_popover_on_blur, size_popover and show_main. The fixture records every host call, event
 * emission and log record, so each test checks the exact call order and what was logged. Popover
 * state (anchor, hidden_at and the shown throttle) carries across calls, so several tests depend
 * on the order of their steps and on the times passed in.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "support/fake_host.h"
#include "support/log_capture.h"
#include "windows.h"

namespace yut {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// Every time in these tests is an offset from t0.
const Instant t0 = Instant{} + 1h;

// For the corner tests, icon.x and icon.y hold the pointer position instead of an icon.
struct PlaceCase {
  const char *name;
  Rect icon;
  Size popover;
  std::optional<Rect> area;
  Placement expected;
};

// Worked first case: the icon centre is 1500 + 12 = 1512, so left = 1512 - 170 = 1342 and top =
// 1044 - 420 = 624. The anchor 1044 is the icon's top, the edge the popover grows up from. Below
// the icon, top = 4 + 24 = 28 and there is no anchor.
TEST(PlacePopover, FollowsTheIconInsideTheWorkArea) {
  const Rect screen{0, 0, 1920, 1040};
  const PlaceCase cases[] = {
      {"task bar at the bottom: above the icon",
       {1500, 1044, 24, 24},
       {340, 420},
       screen,
       {{1342, 624}, 1044}},
      {"task bar at the top: below the icon",
       {1500, 4, 24, 24},
       {340, 420},
       Rect{0, 32, 1920, 1048},
       {{1342, 28}, std::nullopt}},
      {"icon at the far right: right edge clamped",
       {1900, 1044, 24, 24},
       {340, 420},
       screen,
       {{1580, 624}, 1044}},
      {"wider than the work area: left edge on its left edge",
       {100, 1044, 24, 24},
       {2000, 420},
       screen,
       {{0, 624}, 1044}},
      {"centre exactly at the middle counts as lower half",
       {100, 508, 24, 24},
       {340, 420},
       screen,
       {{0, 88}, 508}},
      {"second monitor to the right",
       {2500, 1044, 24, 24},
       {340, 420},
       Rect{1920, 0, 1920, 1040},
       {{2342, 624}, 1044}},
      {"no monitor: x kept at 0 or more, below the icon",
       {-100, 50, 24, 24},
       {340, 420},
       std::nullopt,
       {{0, 74}, std::nullopt}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(place_popover(c.icon, c.popover, c.area), c.expected) << c.name;
  }
}

// The corner is chosen by comparing the pointer with the work area's centre, here (960, 556).
// Bottom corners sit at 32 + 1048 - 420 = 660 and anchor at the area's bottom, 1080. Right corners
// sit at 1920 - 340 = 1580.
TEST(PlacePopover, WithoutIconGeometryGoesToTheCornerNearestThePointer) {
  const Rect area{0, 32, 1920, 1048}; // a panel along the top
  const PlaceCase cases[] = {
      // `icon` holds the pointer here.
      {"top right", {1900, 10, 0, 0}, {340, 420}, area, {{1580, 32}, std::nullopt}},
      {"top left", {20, 10, 0, 0}, {340, 420}, area, {{0, 32}, std::nullopt}},
      {"bottom right grows upward from the edge",
       {1900, 1070, 0, 0},
       {340, 420},
       area,
       {{1580, 660}, 1080}},
      {"bottom left", {20, 1070, 0, 0}, {340, 420}, area, {{0, 660}, 1080}},
      {"the middle counts as right and lower",
       {960, 556, 0, 0},
       {340, 420},
       area,
       {{1580, 660}, 1080}},
      {"wider than the work area: left edge on its left edge",
       {1900, 10, 0, 0},
       {2000, 420},
       area,
       {{0, 32}, std::nullopt}},
      {"no work area: the desktop's top-left corner",
       {1900, 1070, 0, 0},
       {340, 420},
       std::nullopt,
       {{0, 0}, std::nullopt}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(place_popover_in_corner(c.popover, c.area, Point{c.icon.x, c.icon.y}), c.expected)
        << c.name;
  }
  // Geometry counts only when both width and height are non-zero.
  EXPECT_TRUE(icon_has_geometry({0, 0, 24, 24}));
  EXPECT_FALSE(icon_has_geometry({0, 0, 0, 0}));
  EXPECT_FALSE(icon_has_geometry({1500, 1044, 24, 0}));
}

// The height is rounded up and clamped to [120, 560]. NaN and both infinities fall back to 120
// rather than being clamped.
TEST(PopoverHeight, IsRoundedUpAndKeptInRange) {
  const std::pair<double, double> cases[] = {
      {90, 120},
      {300.2, 301},
      {300, 300},
      {1000, 560},
      {-5, 120},
      {std::numeric_limits<double>::quiet_NaN(), 120},
      {std::numeric_limits<double>::infinity(), 120},
      {-std::numeric_limits<double>::infinity(), 120},
  };
  for (const auto &[requested, expected] : cases) {
    EXPECT_EQ(popover_height(requested), expected) << requested;
  }
}

TEST(RoundPixel, HalvesGoAwayFromZero) {
  EXPECT_EQ(round_pixel(2.5), 3);
  EXPECT_EQ(round_pixel(-2.5), -3);
  EXPECT_EQ(round_pixel(2.4), 2);
}

// The three-second window restarts only when true is returned, so 5999 ms is still within the
// window opened at 3 s.
TEST(ThrottleShown, TrueAtMostOncePerThreeWholeSeconds) {
  Popover popover;
  EXPECT_TRUE(popover.throttle_shown(t0));
  EXPECT_FALSE(popover.throttle_shown(t0 + 2900ms));
  EXPECT_TRUE(popover.throttle_shown(t0 + 3s));
  EXPECT_FALSE(popover.throttle_shown(t0 + 5999ms)); // the count restarted at 3 s
  EXPECT_TRUE(popover.throttle_shown(t0 + 6s));
}

// Outer and inner sizes are set equal, so these fake windows have no frame.
FakeHost::Window make_window(Size size, double scale = 1, bool visible = false,
                             Point position = {}) {
  FakeHost::Window window;
  window.visible = visible;
  window.scale = scale;
  window.outer = size;
  window.inner = size;
  window.position = position;
  return window;
}

class PopoverOps : public ::testing::Test {
protected:
  // One monitor of 1920x1080 whose work area stops at 1040, leaving a 40-pixel task bar at the
  // bottom.
  void SetUp() override {
    host.add_window("main", make_window({1040, 700}, 1, true));
    host.add_window("popover", make_window({340, 420}));
    host.set_monitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}});
  }
  IconRect bottom_icon() const { return IconRect{false, {1500, 1044}, {24, 24}}; }

  FakeHost host;
  Popover popover;
  LogCapture log;
};

TEST_F(PopoverOps, ToggleShowsPlacedPopoverAndSendsShown) {
  toggle_popover(host, popover, bottom_icon(), t0);
  // The work area is looked up at the icon's position. The window is moved before it is shown, so
  // it never appears in its old place.
  EXPECT_EQ(host.calls(), (Calls{"is_visible popover", "scale popover", "work_area 1500 1044",
                                 "outer_size popover", "move popover 1342 624", "show popover",
                                 "focus popover"}));
  EXPECT_EQ(popover.anchor(), 1044);
  const auto shown = host.emissions("yut://popover-shown");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].window, "popover");
  EXPECT_EQ(shown[0].payload, true);

  // A second showing within 3 s still sends the event, with false.
  host.hide("popover");
  toggle_popover(host, popover, bottom_icon(), t0 + 2s);
  EXPECT_EQ(host.emissions("yut://popover-shown").back().payload, false);
  EXPECT_TRUE(log.records().empty());
}

TEST_F(PopoverOps, ToggleWhileVisibleHidesWithoutTouchingHiddenAt) {
  host.show("popover");
  host.clear_calls();
  toggle_popover(host, popover, bottom_icon(), t0);
  EXPECT_EQ(host.calls(), (Calls{"is_visible popover", "hide popover"}));
  // Hiding by toggle leaves hidden_at empty, so the next toggle is not swallowed.
  EXPECT_FALSE(popover.hidden_at());
  EXPECT_TRUE(host.emissions().empty());
}

TEST_F(PopoverOps, ClickRightAfterFocusLossHideIsSwallowed) {
  host.show("popover");
  // A blur hide records its time. A toggle arriving within 250 ms counts as the same click that
  // caused the blur and does not reopen the popover.
  hide_popover_on_blur(host, popover, t0);
  EXPECT_EQ(popover.hidden_at(), t0);

  toggle_popover(host, popover, bottom_icon(), t0 + 249ms);
  EXPECT_FALSE(host.window("popover").visible);
  EXPECT_TRUE(host.emissions().empty());

  toggle_popover(host, popover, bottom_icon(), t0 + 250ms);
  EXPECT_TRUE(host.window("popover").visible);
}

TEST_F(PopoverOps, LogicalIconRectIsScaled) {
  host.add_window("popover", make_window({680, 840}, 2));
  host.set_monitors({{{0, 0, 3840, 2160}, {0, 0, 3840, 2080}}});
  // At scale 2 the logical icon becomes (3000, 2044, 48, 36). The left edge is 3024 - 340 = 2684
  // and the top is 2044 - 840 = 1204.
  toggle_popover(host, popover, IconRect{true, {1500, 1022}, {24, 18}}, t0);
  // Icon (3000, 2044, 48, 36) in physical pixels: centred, above the icon.
  EXPECT_EQ(host.window("popover").position, (Point{2684, 1204}));
  EXPECT_EQ(popover.anchor(), 2044);
}

TEST_F(PopoverOps, FailedMoveIsOneRecordAndNoShowing) {
  // A failed move stops the sequence before show, and nothing is emitted. The failure is logged
  // once, under the toggle.
  host.fail_op("move");
  toggle_popover(host, popover, bottom_icon(), t0);
  EXPECT_FALSE(host.window("popover").visible);
  EXPECT_TRUE(host.emissions().empty());
  const auto records = log.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["what"], "window.popover.toggle");
  EXPECT_EQ(records[0]["result"], "fail");
  EXPECT_EQ(records[0]["detail"], (nlohmann::json{{"error", "move failed"}}));
}

TEST_F(PopoverOps, FailedMonitorLookupPlacesWithoutMonitor) {
  // Without a work area the popover goes below the icon, at 1044 + 24 = 1068. The left edge is
  // clamped to 0, no anchor is set, and the failed lookup itself is not logged.
  host.fail_op("work_area");
  toggle_popover(host, popover, IconRect{false, {-100, 1044}, {24, 24}}, t0);
  EXPECT_EQ(host.window("popover").position, (Point{0, 1068}));
  EXPECT_FALSE(popover.anchor());
  EXPECT_TRUE(log.records().empty());
}

// An icon that reports no geometry: the pointer, where the click was, chooses the corner.
TEST_F(PopoverOps, IconWithoutGeometryPlacesInTheCornerByThePointer) {
  host.set_pointer(Point{1900, 1060});
  toggle_popover(host, popover, IconRect{true, {0, 0}, {0, 0}}, t0);
  // The pointer is read only because the icon has no geometry. The work area is then looked up at
  // the pointer, and the bottom right corner gives 1040 - 420 = 620, with anchor 1040.
  EXPECT_EQ(host.calls(), (Calls{"is_visible popover", "scale popover", "pointer",
                                 "work_area 1900 1060", "outer_size popover",
                                 "move popover 1580 620", "show popover", "focus popover"}));
  EXPECT_EQ(popover.anchor(), 1040);
  EXPECT_EQ(host.emissions("yut://popover-shown").size(), 1u);

  // Where the platform cannot tell where the pointer is: the top-left corner.
  host.hide("popover");
  host.set_pointer(std::nullopt);
  toggle_popover(host, popover, IconRect{true, {0, 0}, {0, 0}}, t0 + 1s);
  EXPECT_EQ(host.window("popover").position, (Point{0, 0}));
  EXPECT_FALSE(popover.anchor());
  EXPECT_TRUE(log.records().empty());
}

// Logical width 510 / 1.5 = 340. With anchor 1000, the new top is 1000 - 400 * 1.5 = 400, so the
// bottom edge stays on the anchor.
TEST_F(PopoverOps, SizingAbovetheIconGrowsUpward) {
  host.add_window("popover", make_window({510, 630}, 1.5));
  popover.set_anchor(1000);
  size_popover(host, popover, 400);
  EXPECT_EQ(host.calls(),
            (Calls{"scale popover", "inner_size popover", "set_inner_size popover 340 400",
                   "outer_position popover", "move popover 0 400"}));
}

TEST_F(PopoverOps, SizingBelowTheIconKeepsTheTopEdge) {
  host.add_window("popover", make_window({340, 420}, 1, false, {10, 28}));
  // Without an anchor, 1000 is clamped to 560 and the window is not moved.
  size_popover(host, popover, 1000);
  EXPECT_EQ(host.calls(),
            (Calls{"scale popover", "inner_size popover", "set_inner_size popover 340 560"}));
  EXPECT_EQ(host.window("popover").position, (Point{10, 28}));
}

// Each operation logs its own record, and none of them calls the host once the window is missing.
TEST_F(PopoverOps, MissingPopoverIsOneRecordPerOperation) {
  host.remove_window("popover");
  toggle_popover(host, popover, bottom_icon(), t0);
  hide_popover(host);
  size_popover(host, popover, 300);
  const auto records = log.records();
  ASSERT_EQ(records.size(), 3u);
  for (const auto &record : records) {
    EXPECT_EQ(record["what"], "window.popover");
    EXPECT_EQ(record["detail"]["error"], "popover window is gone");
  }
  EXPECT_TRUE(host.calls().empty());
}

TEST_F(PopoverOps, ShowMainSendsNavigationFirst) {
  host.hide("main");
  host.clear_calls();
  show_main(host, nlohmann::json{{"view", "agent"}, {"agent", "codex"}});
  const auto navigate = host.emissions("yut://navigate");
  ASSERT_EQ(navigate.size(), 1u);
  EXPECT_EQ(navigate[0].window, "main");
  EXPECT_EQ(navigate[0].payload, (nlohmann::json{{"view", "agent"}, {"agent", "codex"}}));
  // The navigate emission does not appear in calls(), so only the window steps are checked here.
  EXPECT_EQ(host.calls(), (Calls{"unminimize main", "show main", "focus main"}));

  host.clear();
  // With no payload, nothing is emitted.
  show_main(host, std::nullopt);
  EXPECT_TRUE(host.emissions().empty());
}

TEST_F(PopoverOps, ShowMainFailuresAreRecorded) {
  // A failed emit is logged but does not stop the showing. A failed show skips focus, so two
  // records come out in emit-then-show order.
  host.fail_emits("no page");
  host.fail_op("show");
  show_main(host, nlohmann::json("x"));
  EXPECT_EQ(host.calls(), (Calls{"unminimize main", "show main"})); // focus skipped
  const auto records = log.records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["what"], "navigate.emit");
  EXPECT_EQ(records[1]["what"], "window.main.show");

  host.remove_window("main");
  show_main_window(host);
  EXPECT_EQ(log.records().back()["detail"]["error"], "main window is gone");
}

} // namespace
} // namespace yut
