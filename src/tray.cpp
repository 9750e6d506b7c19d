/*
 * Picks the tray's language from YUT_LANG or the first preferred system language and builds the
 * tray from a fixed layout through the host. It then routes tray events: a released left click
 * toggles the popover, and the menu ids open the main window or quit, with quitting logging before
 * it asks the host to exit.
 */
#include "tray.h"

#include <algorithm>
#include <cstdlib>

#include "log.h"
#include "platform/environment.h"
#include "platform/locale.h"
#include "text.h"

namespace yut {

bool is_chinese_tag(std::string_view tag) {
  const std::string lower = ascii_lower(trim_white_space(tag));
  if (lower == "zh") {
    return true;
  }
  // "zh_CN.UTF-8" lower-cases to "zh_cn.utf-8", whose third byte '_' is a separator, so it counts
  // as Chinese; "zhx" does not.
  return lower.size() > 2 && lower.starts_with("zh") &&
         std::string_view("-_.@").find(lower[2]) != std::string_view::npos;
}

bool tray_is_english(const std::optional<std::string> &yut_lang,
                     const std::vector<std::string> &system_languages) {
  std::string_view candidate;
  // A variable that is set but blank defers to the system list. When neither gives anything, the
  // candidate stays empty, which is not Chinese, so the result is English.
  if (yut_lang && !trim_white_space(*yut_lang).empty()) {
    candidate = *yut_lang;
  } else if (!system_languages.empty()) {
    candidate = system_languages.front();
  }
  return !is_chinese_tag(candidate);
}

bool choose_tray_language() {
  std::optional<std::string> yut_lang = environment_text("YUT_LANG");
  // Lossy decoding changes only invalid input, so a difference means the value is not UTF-8 and it
  // is treated as unset.
  if (yut_lang && decode_utf8_lossy(*yut_lang) != *yut_lang) {
    yut_lang.reset();
  }
  return tray_is_english(yut_lang, preferred_languages());
}

TrayLayout tray_layout(bool english) {
  return TrayLayout{"main",
                    "YUT",
                    {{"open-main", english ? "Open YUT" : "打开 YUT"},
                     {},
                     {"quit", english ? "Quit YUT" : "退出 YUT"}},
                    false};
}

Result<void> build_tray(Host &host, bool english) { return host.build_tray(tray_layout(english)); }

bool toggles_popover(const TrayEvent &event) {
  return event.kind == TrayEvent::Kind::Click && event.button == MouseButton::Left &&
         event.state == ButtonState::Released;
}

void on_tray_icon_event(Host &host, Popover &popover, const TrayEvent &event, Instant now) {
  if (toggles_popover(event)) {
    toggle_popover(host, popover, event.rect, now);
  }
}

void handle_menu_event(Host &host, std::string_view id) {
  if (id == "open-main") {
    show_main_window(host);
  } else if (id == "quit") {
    quit_app(host, "tray");
  }
}

void quit_app(Host &host, std::string_view origin) {
  log_shell("app.quit", "ok", {{"from", origin}});
  host.exit(0);
}

} // namespace yut
