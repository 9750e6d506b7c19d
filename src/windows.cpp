/*
 * Carries out the window operations: pure helpers compute placement, height and timing numbers,
 * and the operations query the host, log the first failed call under one record name and stop
 * there. Popover keeps three values, each behind its own mutex: the time of the last focus-loss
 * hide, the anchor edge the popover grows from, and the time of the last refreshing showing.
 * toggle_popover stores the anchor that size_popover later reads under the anchor lock.
 * hide_popover_on_blur stores the hide time that the next toggle checks against the reopen guard.
 */
#include "windows.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "log.h"
#include "names.h"

namespace yut {

namespace {

constexpr std::string_view kPopoverGone = "popover window is gone";

// Runs the steps of one operation until the first failure, which becomes one record.
template <class T> bool step(std::string_view what, const Result<T> &outcome) {
  // Callers chain step calls with && so each host call runs only while the ones before it
  // succeeded.
  log_err(what, outcome);
  return outcome.has_value();
}

bool popover_exists(Host &host) {
  if (host.has_window(names().windows.popover)) {
    return true;
  }
  // Every popover operation logs a missing window under this one record name, not its own.
  log_fail_msg("window.popover", kPopoverGone);
  return false;
}

} // namespace

std::optional<Instant> Popover::hidden_at() const {
  std::lock_guard lock(hidden_mutex_);
  return hidden_at_;
}

void Popover::set_hidden_at(Instant at) {
  std::lock_guard lock(hidden_mutex_);
  hidden_at_ = at;
}

std::optional<double> Popover::anchor() const {
  std::lock_guard lock(anchor_mutex_);
  return anchor_;
}

void Popover::set_anchor(std::optional<double> anchor) {
  std::lock_guard lock(anchor_mutex_);
  anchor_ = anchor;
}

bool Popover::throttle_shown(Instant now) {
  std::lock_guard lock(shown_mutex_);
  if (!shown_at_ ||
      std::chrono::duration_cast<std::chrono::seconds>(now - *shown_at_) >= kShownThrottle) {
    shown_at_ = now;
    return true;
  }
  return false;
}

Placement place_popover(const Rect &icon, Size popover, const std::optional<Rect> &work_area) {
  const double w = popover.width;
  const double h = popover.height;
  // Centres the popover on the icon: icon x 100, width 20 and popover width 300 give 110 - 150 =
  // -40.
  double x = icon.x + icon.width / 2 - w / 2;
  if (!work_area) {
    // Without a work area, only the left edge is clamped, to 0, and the popover always goes below
    // the icon.
    return Placement{{std::max(x, 0.0), icon.y + icon.height}, std::nullopt};
  }
  const Rect &area = *work_area;
  // The right-edge limit is applied first and the left edge last, so a popover wider than the area
  // starts at the area's left edge.
  x = std::max(std::min(x, area.x + area.width - w), area.x);
  // Below the icon only when the icon's centre is strictly above the area's middle; a tie goes
  // above.
  if (area.y + area.height / 2 > icon.y + icon.height / 2) {
    return Placement{{x, icon.y + icon.height}, std::nullopt};
  }
  // Above the icon, the bottom edge touches the icon's top, which becomes the anchor that later
  // resizes keep fixed.
  return Placement{{x, icon.y - h}, icon.y};
}

Placement place_popover_in_corner(Size popover, const std::optional<Rect> &work_area,
                                  Point pointer) {
  if (!work_area) {
    return Placement{{0, 0}, std::nullopt};
  }
  const Rect &area = *work_area;
  // Halfway counts as the right and the lower half, as the icon's middle does above.
  const bool right = pointer.x >= area.x + area.width / 2;
  const bool bottom = pointer.y >= area.y + area.height / 2;
  // The max keeps a popover wider than the area at its left edge.
  const double x = right ? std::max(area.x + area.width - popover.width, area.x) : area.x;
  if (!bottom) {
    return Placement{{x, area.y}, std::nullopt};
  }
  const double edge = area.y + area.height;
  return Placement{{x, edge - popover.height}, edge};
}

bool icon_has_geometry(const Rect &icon) { return icon.width > 0 && icon.height > 0; }

Rect icon_to_physical(const IconRect &icon, double scale) {
  const double s = icon.logical ? scale : 1.0;
  return Rect{icon.position.x * s, icon.position.y * s, icon.size.width * s, icon.size.height * s};
}

double popover_height(double requested) {
  // NaN and infinities fall to the minimum; otherwise 130.2 becomes 131 and 1000 becomes 560.
  if (!std::isfinite(requested)) {
    return kPopoverMinHeight;
  }
  return std::min(kPopoverMaxHeight, std::max(kPopoverMinHeight, std::ceil(requested)));
}

bool within_reopen_guard(const std::optional<Instant> &hidden_at, Instant now) {
  // Strict comparison: a click exactly 250 ms after the hide does reopen.
  return hidden_at && now - *hidden_at < kReopenGuard;
}

long round_pixel(double value) { return std::lround(value); }

void show_main_window(Host &host) {
  const std::string &main = names().windows.main;
  if (!host.has_window(main)) {
    log_fail_msg("window.main.show", "main window is gone");
    return;
  }
  constexpr std::string_view what = "window.main.show";
  step(what, host.unminimize(main)) && step(what, host.show(main)) && step(what, host.focus(main));
}

void show_main(Host &host, const std::optional<nlohmann::json> &navigation) {
  if (navigation) {
    log_err("navigate.emit",
            host.emit_to(names().windows.main, names().events.navigate, *navigation));
  }
  show_main_window(host);
}

void hide_popover(Host &host) {
  if (!popover_exists(host)) {
    return;
  }
  log_err("window.popover.hide", host.hide(names().windows.popover));
}

void hide_popover_on_blur(Host &host, Popover &popover, Instant now) {
  hide_popover(host);
  popover.set_hidden_at(now);
}

void toggle_popover(Host &host, Popover &popover, const IconRect &icon, Instant now) {
  if (!popover_exists(host)) {
    return;
  }
  const std::string &label = names().windows.popover;
  constexpr std::string_view what = "window.popover.toggle";
  const auto hidden_at = popover.hidden_at();

  const auto visible = host.is_visible(label);
  if (!step(what, visible)) {
    return;
  }
  if (*visible) {
    step(what, host.hide(label));
    return;
  }
  // Swallows the click that arrives just after a blur hide, which would otherwise reopen the
  // popover at once.
  if (within_reopen_guard(hidden_at, now)) {
    return;
  }
  const auto scale = host.scale_factor(label);
  if (!step(what, scale)) {
    return;
  }
  const Rect physical = icon_to_physical(icon, *scale);
  const bool at_icon = icon_has_geometry(physical);
  // A failed pointer query falls back to (0, 0) without a log record.
  const Point pointer = at_icon ? Point{} : host.pointer_position().value_or(Point{});
  auto area = host.work_area_at(at_icon ? Point{physical.x, physical.y} : pointer);
  // A failed work-area lookup is treated as no work area and is not logged.
  const std::optional<Rect> work_area = area ? *area : std::nullopt;
  const auto size = host.outer_size(label);
  if (!step(what, size)) {
    return;
  }
  const Placement placement = at_icon ? place_popover(physical, *size, work_area)
                                      : place_popover_in_corner(*size, work_area, pointer);
  // The anchor is stored before moving, so it stays set even when the move or show fails.
  popover.set_anchor(placement.anchor);
  if (!step(what, host.move_to(label, round_pixel(placement.position.x),
                               round_pixel(placement.position.y))) ||
      !step(what, host.show(label)) || !step(what, host.focus(label))) {
    return;
  }
  step(what, host.emit_to(label, names().events.popoverShown, popover.throttle_shown(now)));
}

void size_popover(Host &host, Popover &popover, double height) {
  if (!popover_exists(host)) {
    return;
  }
  const std::string &label = names().windows.popover;
  constexpr std::string_view what = "window.popover.size";
  const auto scale = host.scale_factor(label);
  if (!step(what, scale)) {
    return;
  }
  const auto inner = host.inner_size(label);
  if (!step(what, inner)) {
    return;
  }
  const double s = *scale;
  const double h = popover_height(height);
  // The width is divided by the scale to pass it back in logical units next to the logical height.
  if (!step(what, host.set_inner_size(label, Size{inner->width / s, h}))) {
    return;
  }
  const auto lock = popover.lock_anchor();
  const auto anchor = popover.anchor_locked();
  if (!anchor) {
    return;
  }
  const auto position = host.outer_position(label);
  if (!step(what, position)) {
    return;
  }
  // Keeps the bottom edge on the anchor: anchor 1040, scale 2 and height 200 give a top of 640.
  step(what, host.move_to(label, round_pixel(position->x), round_pixel(*anchor - s * h)));
}

} // namespace yut
