// A desktop without a notification area: there the tray icon has nowhere to show, so the main
// window is the only way into the application, and closing it must not leave the process running
// unseen. Pure rules; set-up and the window-event hook apply them.
#pragma once
#include <chrono>

namespace yut {

// How long after set-up a missing notification area may still appear (a panel that starts with
// the session, after the application).
inline constexpr std::chrono::seconds kAreaWait{5};

enum class AreaState {
  Present, // there was one at set-up: the icon is shown
  Awaited, // none at set-up, and the wait is not over
  Missing, // none at set-up nor when the wait was over
};

// At set-up: Present when the desktop has a notification area, else Awaited.
AreaState area_at_setup(bool present);

// When the wait is over: an awaited area that has still not come is Missing; one that came is
// Present; a settled state stays.
AreaState area_after_wait(AreaState state, bool present);

// Whether closing the main window ends the application (as quitting does) instead of hiding it:
// only when no area came in the wait and there is none now either (one that came later shows the
// icon, which brings the window back).
bool close_quits(AreaState state, bool present_now);

} // namespace yut
