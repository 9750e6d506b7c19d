/*
 * Tests the tray logic against a FakeHost: the language it picks, its layout, which icon events
 * show the popover, what the menu items do and how a build failure comes back. LogCapture, made
 * before the quit, lets the menu test read back only the records written during it.
 */
#include <gtest/gtest.h>

#include "support/fake_host.h"
#include "support/log_capture.h"
#include "tray.h"

namespace yut {
namespace {

// A YUT_LANG holding more than white space decides alone, Chinese when it trims to zh followed by
// nothing or by '-', '_', '.' or '@', in any case; otherwise the first system language decides,
// and an empty list means English.
TEST(TrayLanguage, ChineseOnlyForZhTags) {
  struct Case {
    std::optional<std::string> yut_lang;
    std::vector<std::string> system;
    bool english;
  };
  const Case cases[] = {
      {"ZH_cn", {"en-US"}, false},
      {"zh", {}, false},
      {" zh-TW ", {}, false},
      {"zh.UTF-8", {}, false},
      {"zh@latin", {}, false},
      {"zhx", {"zh-CN"}, true},
      {"fr", {"zh-CN"}, true},
      {"   ", {"zh-CN"}, false},          // spaces only: the system decides
      {"\xE3\x80\x80", {"zh-CN"}, false}, // U+3000 is white space too
      {"\xC2\xA0zh\xE3\x80\x80", {"en-US"}, false},
      {std::nullopt, {"\xC2\xA0zh-CN"}, false},
      {"", {"en-GB"}, true},
      {std::nullopt, {"zh-TW", "en"}, false},
      {std::nullopt, {"en-GB", "zh"}, true},
      {std::nullopt, {"zh_CN.UTF-8"}, false},
      {std::nullopt, {}, true},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(tray_is_english(c.yut_lang, c.system), c.english)
        << (c.yut_lang ? *c.yut_lang : "(unset)");
  }
}

TEST(TrayLayout, MenuInBothLanguages) {
  // false asks for the Chinese menu; both languages share the ids and the empty middle entry, and
  // only the labels differ.
  const TrayLayout zh = tray_layout(false);
  EXPECT_EQ(zh.id, "main");
  EXPECT_EQ(zh.tooltip, "YUT");
  EXPECT_FALSE(zh.menu_on_left_click);
  EXPECT_EQ(zh.menu,
            (std::vector<TrayMenuEntry>{{"open-main", "打开 YUT"}, {}, {"quit", "退出 YUT"}}));
  EXPECT_EQ(tray_layout(true).menu,
            (std::vector<TrayMenuEntry>{{"open-main", "Open YUT"}, {}, {"quit", "Quit YUT"}}));
}

TEST(TrayEvents, OnlyALeftReleaseTogglesThePopover) {
  using K = TrayEvent::Kind;
  // Only a left-button Click that is released toggles; a left release that is a double click, an
  // enter or a leave does not.
  const std::pair<TrayEvent, bool> cases[] = {
      {{K::Click, MouseButton::Left, ButtonState::Released, {}}, true},
      {{K::Click, MouseButton::Left, ButtonState::Pressed, {}}, false},
      {{K::Click, MouseButton::Right, ButtonState::Released, {}}, false},
      {{K::Click, MouseButton::Middle, ButtonState::Released, {}}, false},
      {{K::DoubleClick, MouseButton::Left, ButtonState::Released, {}}, false},
      {{K::Enter, MouseButton::Left, ButtonState::Released, {}}, false},
      {{K::Leave, MouseButton::Left, ButtonState::Released, {}}, false},
  };
  for (const auto &[event, toggles] : cases) {
    EXPECT_EQ(toggles_popover(event), toggles);
  }

  FakeHost host;
  host.add_window("popover");
  Popover popover;
  // A right release leaves the hidden popover hidden; the left release that follows shows it.
  on_tray_icon_event(host, popover, {K::Click, MouseButton::Right, ButtonState::Released, {}}, {});
  EXPECT_FALSE(host.window("popover").visible);
  on_tray_icon_event(host, popover, {K::Click, MouseButton::Left, ButtonState::Released, {}}, {});
  EXPECT_TRUE(host.window("popover").visible);
}

TEST(TrayMenu, OpenMainQuitAndUnknownItems) {
  // Made first, so records() sees only what this test writes.
  LogCapture log;
  FakeHost host;
  host.add_window("main");
  handle_menu_event(host, "open-main");
  EXPECT_TRUE(host.window("main").visible);
  // An unknown id is ignored and sets no exit code.
  handle_menu_event(host, "settings");
  EXPECT_FALSE(host.exit_code());

  handle_menu_event(host, "quit");
  EXPECT_EQ(host.exit_code(), 0);
  // Quit writes exactly one app.quit record, from the shell, ok, naming the tray as its source.
  const auto records = log.records("app.quit");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["who"], "shell");
  EXPECT_EQ(records[0]["result"], "ok");
  EXPECT_EQ(records[0]["detail"], (nlohmann::json{{"from", "tray"}}));
}

TEST(TrayBuild, PassesTheSpecAndTheHostsError) {
  FakeHost host;
  ASSERT_TRUE(build_tray(host, true));
  EXPECT_EQ(host.tray(), tray_layout(true));
  FakeHost broken;
  // fail_op makes that host operation fail, and the host's error text comes back as build_tray's
  // error.
  broken.fail_op("build_tray");
  EXPECT_EQ(build_tray(broken, false).error(), "build_tray failed");
}

} // namespace
} // namespace yut
