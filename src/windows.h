// The shell's operations on its two windows: showing the main window (with an optional
// navigation request for its page), and hiding, toggling, placing and sizing the tray popover.
// Everything here runs on the main thread; every failure ends in one log record and the
// operation stops, the caller is never told.
#pragma once
#include <chrono>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "host.h"

namespace yut {

using Instant = std::chrono::steady_clock::time_point;

// A click less than this long after a focus-loss hide does not reopen the popover.
inline constexpr std::chrono::milliseconds kReopenGuard{250};
// "yut://popover-shown" carries true at most once per this many whole seconds.
inline constexpr std::chrono::seconds kShownThrottle{3};
inline constexpr double kPopoverMinHeight = 120;
inline constexpr double kPopoverMaxHeight = 560;

// The remembered values of the tray popover, each under a lock of its own.
class Popover {
public:
  std::optional<Instant> hidden_at() const;
  void set_hidden_at(Instant at);
  std::optional<double> anchor() const;
  void set_anchor(std::optional<double> anchor);

  // Whether this showing should make the popover's page refresh: true on the first showing and
  // then when 3 whole seconds or more have passed since the last true (which `now` restarts).
  bool throttle_shown(Instant now);

  // The anchor's lock, held by a sizing across reading the position and moving.
  std::unique_lock<std::mutex> lock_anchor() const { return std::unique_lock(anchor_mutex_); }
  std::optional<double> anchor_locked() const { return anchor_; }

private:
  mutable std::mutex hidden_mutex_;
  std::optional<Instant> hidden_at_;
  mutable std::mutex shown_mutex_;
  std::optional<Instant> shown_at_;
  mutable std::mutex anchor_mutex_;
  std::optional<double> anchor_;
};

// The tray icon's rectangle as the platform reports it: physical whole pixels, or logical
// pixels that the popover's scale factor turns into physical ones.
struct IconRect {
  bool logical = false;
  Point position;
  Size size;
};

// Where the popover goes: its outer top-left corner (physical, not yet rounded) and the anchor
// to remember (the icon's top edge when it sits above the icon).
struct Placement {
  Point position;
  std::optional<double> anchor;
  bool operator==(const Placement &) const = default;
};

// Centred on the icon (given in physical pixels), clamped into the work area, above the icon when
// its centre is at or below the middle of the work area, below it otherwise.
Placement place_popover(const Rect &icon, Size popover, const std::optional<Rect> &work_area);

// Where the popover goes when the icon reports no geometry (some notification areas never say
// where their icons are): into the corner of the work area nearest the pointer, which is where
// the click was. In a bottom corner the work area's bottom edge is the anchor, so the popover
// grows upward from it. Without a work area: the desktop's top-left corner.
Placement place_popover_in_corner(Size popover, const std::optional<Rect> &work_area,
                                  Point pointer);

// Whether the platform reported where the icon is: a rectangle with an area.
bool icon_has_geometry(const Rect &icon);

// The icon's rectangle in physical pixels.
Rect icon_to_physical(const IconRect &icon, double scale);

// The popover's content height for a requested CSS height: 120 when not finite, else the
// request rounded up and kept within 120 to 560.
double popover_height(double requested);

// Whether a click at `now` is swallowed by the reopen guard.
bool within_reopen_guard(const std::optional<Instant> &hidden_at, Instant now);

// A physical coordinate on the whole-pixel grid (halves away from zero).
long round_pixel(double value);

// ---- Operations ----

// Unminimises, shows and focuses "main"; "window.main.show" on failure.
void show_main_window(Host &host);
// Sends "yut://navigate" with `navigation` to "main" first when one is given, then shows it.
void show_main(Host &host, const std::optional<nlohmann::json> &navigation);
void hide_popover(Host &host);
void hide_popover_on_blur(Host &host, Popover &popover, Instant now);
void toggle_popover(Host &host, Popover &popover, const IconRect &icon, Instant now);
void size_popover(Host &host, Popover &popover, double height);

} // namespace yut
