// The tray: its language, its icon and two-entry menu, its clicks, and the one routine that ends
// the application on request. All of it runs on the main thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"
#include "windows.h"

namespace yut {

// Whether a language tag asks for Chinese: "zh" itself or "zh" followed by "-", "_", "." or "@",
// after trimming and lower-casing.
bool is_chinese_tag(std::string_view tag);

// true for English labels. `yut_lang` is the variable's value (nullopt when unset or not valid
// UTF-8); a value that is empty after trimming leaves the choice to `system_languages`, whose
// first entry decides (none: English).
bool tray_is_english(const std::optional<std::string> &yut_lang,
                     const std::vector<std::string> &system_languages);

// The same, reading YUT_LANG and the user's preferred languages. Called once at set-up.
bool choose_tray_language();

// The icon "main" with the tooltip "YUT" and the menu "open-main", a separator, "quit".
TrayLayout tray_layout(bool english);

// Builds the tray through the host; the host's error fails the set-up.
Result<void> build_tray(Host &host, bool english);

enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Pressed, Released };

struct TrayEvent {
  enum class Kind { Click, DoubleClick, Enter, Move, Leave };
  Kind kind = Kind::Click;
  MouseButton button = MouseButton::Left;
  ButtonState state = ButtonState::Released;
  IconRect rect;
};

// Only a left click, on its release, toggles the popover.
bool toggles_popover(const TrayEvent &event);

void on_tray_icon_event(Host &host, Popover &popover, const TrayEvent &event, Instant now);

// "open-main" shows the main window, "quit" quits (origin "tray"), anything else does nothing.
void handle_menu_event(Host &host, std::string_view id);

// Writes "app.quit" with {"from": origin} and asks the event loop to exit with 0.
void quit_app(Host &host, std::string_view origin);

} // namespace yut
