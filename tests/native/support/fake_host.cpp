/*
 * Implements a Host that records what the code under test asks of it and answers from in-memory
 * state instead of a real GUI. A single mutex guards all of it, and each public method takes that
 * lock; window_op, service_op and count_locked expect the caller to hold it already. Window
 * operations pass through with_window into window_op, which logs the call text, checks that the
 * window exists and that its op is not set to fail, then lets the given lambda read or change the
 * Window. Emissions go through record, which wakes wait_for on other threads. Work handed to
 * run_later runs only when the test calls run_later_work.
 */
#include "support/fake_host.h"

#include <utility>

namespace yut {

Result<void> FakeHost::emit_all(std::string_view event, const nlohmann::json &payload) {
  return record(Emission{std::nullopt, std::string(event), payload});
}

Result<void> FakeHost::emit_to(std::string_view window, std::string_view event,
                               const nlohmann::json &payload) {
  return record(Emission{std::string(window), std::string(event), payload});
}

// The setting affects later emissions only; entries already recorded keep their ok flag.
void FakeHost::fail_emits(std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  emit_error_ = std::move(error);
}

// The copy is made under the lock, so the caller can inspect it while other threads keep emitting.
std::vector<Emission> FakeHost::emissions() const {
  std::lock_guard lock(mutex_);
  return emissions_;
}

// The event name must match exactly; recorded order is kept.
std::vector<Emission> FakeHost::emissions(std::string_view event) const {
  std::lock_guard lock(mutex_);
  std::vector<Emission> out;
  for (const auto &emission : emissions_) {
    if (emission.event == event) {
      out.push_back(emission);
    }
  }
  return out;
}

// Only emissions are dropped; windows, calls, failing ops and the emit error stay as they are.
void FakeHost::clear() {
  std::lock_guard lock(mutex_);
  emissions_.clear();
}

bool FakeHost::wait_for(std::size_t count, std::string_view event,
                        std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The predicate is checked again after each notify_all from record and after spurious wakeups,
  // always with the mutex held, as count_locked needs. Emissions recorded before the call count
  // too. The result is false if the count is still short when the timeout ends.
  return changed_.wait_for(lock, timeout, [&] { return count_locked(event) >= count; });
}

Result<void> FakeHost::record(Emission emission) {
  std::lock_guard lock(mutex_);
  // A failed emission is still stored and waiters are still woken, so a test can wait for an
  // emission that failed and then read ok == false.
  emission.ok = !emit_error_;
  emissions_.push_back(std::move(emission));
  changed_.notify_all();
  if (emit_error_) {
    return fail(*emit_error_);
  }
  return {};
}

// An empty event counts every emission. Otherwise it counts exact name matches, so with "a", "b",
// "a" recorded, "a" gives 2.
std::size_t FakeHost::count_locked(std::string_view event) const {
  if (event.empty()) {
    return emissions_.size();
  }
  std::size_t count = 0;
  for (const auto &emission : emissions_) {
    count += emission.event == event ? 1 : 0;
  }
  return count;
}

} // namespace yut

namespace yut {

namespace {

// Formats a double for call lines without trailing zeros. std::to_string gives six decimals, so
// 12.5 becomes "12.500000" and then "12.5", while 10 becomes "10.000000", then "10.", then "10".
std::string num(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') {
    text.pop_back();
  }
  return text;
}

} // namespace

void FakeHost::add_window(const std::string &label) { add_window(label, Window{}); }

void FakeHost::add_window(const std::string &label, const Window &window) {
  std::lock_guard lock(mutex_);
  // Assigning through operator[] replaces the whole state of a label that already exists.
  windows_[label] = window;
}

void FakeHost::remove_window(const std::string &label) {
  std::lock_guard lock(mutex_);
  windows_.erase(label);
}

FakeHost::Window FakeHost::window(const std::string &label) const {
  std::lock_guard lock(mutex_);
  // at throws std::out_of_range for an unknown label.
  return windows_.at(label);
}

void FakeHost::set_monitors(std::vector<Monitor> monitors) {
  std::lock_guard lock(mutex_);
  monitors_ = std::move(monitors);
}

void FakeHost::fail_op(const std::string &op) {
  std::lock_guard lock(mutex_);
  // Failing ops only build up; nothing here removes one.
  failing_.insert(op);
}

std::vector<std::string> FakeHost::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FakeHost::clear_calls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

Result<FakeHost::Window *> FakeHost::window_op(std::string_view op, std::string_view label,
                                               std::string call) {
  // The call text is recorded before any check, so calls() lists attempts on unknown windows and
  // failed ops too. A missing window is reported before a failing op.
  calls_.push_back(std::move(call));
  auto found = windows_.find(label);
  if (found == windows_.end()) {
    return fail("window not found: " + std::string(label));
  }
  if (failing_.contains(op)) {
    return fail(std::string(op) + " failed");
  }
  return &found->second;
}

Result<void> FakeHost::service_op(std::string_view op, std::string call) {
  // This works like window_op for operations that name no window: record first, then check whether
  // the op is set to fail.
  calls_.push_back(std::move(call));
  if (failing_.contains(op)) {
    return fail(std::string(op) + " failed");
  }
  return {};
}

bool FakeHost::has_window(std::string_view window) {
  std::lock_guard lock(mutex_);
  return windows_.contains(window);
}

Result<bool> FakeHost::is_visible(std::string_view window) {
  std::lock_guard lock(mutex_);
  return with_window("is_visible", window, "is_visible " + std::string(window),
                     [](Window *w) { return w->visible; });
}

Result<void> FakeHost::unminimize(std::string_view window) {
  std::lock_guard lock(mutex_);
  return with_window("unminimize", window, "unminimize " + std::string(window),
                     [](Window *w) { w->minimized = false; });
}

Result<void> FakeHost::show(std::string_view window) {
  std::lock_guard lock(mutex_);
  return with_window("show", window, "show " + std::string(window),
                     [](Window *w) { w->visible = true; });
}

Result<void> FakeHost::hide(std::string_view window) {
  std::lock_guard lock(mutex_);
  return with_window("hide", window, "hide " + std::string(window),
                     [](Window *w) { w->visible = false; });
}

Result<void> FakeHost::focus(std::string_view window) {
  std::lock_guard lock(mutex_);
  // Focus and start_dragging change no state. They exist to be recorded and to fail on request.
  return with_window("focus", window, "focus " + std::string(window), [](Window *) {});
}

Result<double> FakeHost::scale_factor(std::string_view window) {
  std::lock_guard lock(mutex_);
  // To make this fail, pass the op name "scale" to fail_op, not "scale_factor".
  return with_window("scale", window, "scale " + std::string(window),
                     [](Window *w) { return w->scale; });
}

Result<Size> FakeHost::outer_size(std::string_view window) {
  std::lock_guard lock(mutex_);
  return with_window("outer_size", window, "outer_size " + std::string(window),
                     [](Window *w) { return w->outer; });
}

Result<Size> FakeHost::inner_size(std::string_view window) {
  std::lock_guard lock(mutex_);
  return with_window("inner_size", window, "inner_size " + std::string(window),
                     [](Window *w) { return w->inner; });
}

Result<void> FakeHost::set_inner_size(std::string_view window, Size logical) {
  std::lock_guard lock(mutex_);
  return with_window(
      "set_inner_size", window,
      "set_inner_size " + std::string(window) + " " + num(logical.width) + " " +
          num(logical.height),
      [&](Window *w) {
        // The frame keeps its thickness: the outer size follows the inner one.
        const Size frame{w->outer.width - w->inner.width, w->outer.height - w->inner.height};
        // The requested size is logical, so it is scaled to physical units. Example: inner
        // 800x600, outer 820x640, scale 2, request 500x400 gives frame 20x40, inner 1000x800 and
        // outer 1020x840.
        w->inner = Size{logical.width * w->scale, logical.height * w->scale};
        w->outer = Size{w->inner.width + frame.width, w->inner.height + frame.height};
      });
}

Result<Point> FakeHost::outer_position(std::string_view window) {
  std::lock_guard lock(mutex_);
  return with_window("outer_position", window, "outer_position " + std::string(window),
                     [](Window *w) { return w->position; });
}

Result<void> FakeHost::move_to(std::string_view window, long x, long y) {
  std::lock_guard lock(mutex_);
  return with_window("move", window,
                     "move " + std::string(window) + " " + std::to_string(x) + " " +
                         std::to_string(y),
                     [&](Window *w) {
                       // Whole pixel coordinates are stored as doubles in the physical top-left
                       // position.
                       w->position = Point{static_cast<double>(x), static_cast<double>(y)};
                     });
}

Result<void> FakeHost::toggle_maximize(std::string_view window) {
  std::lock_guard lock(mutex_);
  // The op name for fail_op is "maximize", although the recorded line says "toggle_maximize";
  // likewise "drag" is used for start_dragging.
  return with_window("maximize", window, "toggle_maximize " + std::string(window),
                     [](Window *w) { w->maximized = !w->maximized; });
}

Result<void> FakeHost::start_dragging(std::string_view window) {
  std::lock_guard lock(mutex_);
  return with_window("drag", window, "start_dragging " + std::string(window), [](Window *) {});
}

Result<std::optional<Rect>> FakeHost::work_area_at(Point point) {
  std::lock_guard lock(mutex_);
  // The point is recorded even when the op then fails.
  calls_.push_back("work_area " + num(point.x) + " " + num(point.y));
  if (failing_.contains("work_area")) {
    return fail("work_area failed");
  }
  for (const Monitor &monitor : monitors_) {
    const Rect &b = monitor.bounds;
    // Bounds are half-open, and the first monitor in list order wins. With bounds x 0 and width
    // 1920, x 1920 falls outside this monitor. When no monitor contains the point, the result is
    // success with nullopt.
    if (point.x >= b.x && point.x < b.x + b.width && point.y >= b.y && point.y < b.y + b.height) {
      return monitor.work_area;
    }
  }
  return std::optional<Rect>{};
}

std::optional<TrayLayout> FakeHost::tray() const {
  std::lock_guard lock(mutex_);
  return tray_;
}

void FakeHost::set_dialog_answer(std::vector<std::string> paths) {
  std::lock_guard lock(mutex_);
  dialog_answer_ = std::move(paths);
}

Result<void> FakeHost::build_tray(const TrayLayout &request) {
  std::lock_guard lock(mutex_);
  auto outcome = service_op("build_tray", "build_tray");
  if (outcome) {
    // The layout is stored only on success, so a failing build keeps the previous tray.
    tray_ = request;
  }
  return outcome;
}

Result<std::vector<std::string>> FakeHost::open_dialog(std::string_view window,
                                                       const DialogRequest &request) {
  std::lock_guard lock(mutex_);
  // The flags are added to the call line for tests to check. The answer is copied and not used up,
  // so every later dialog gives the same paths until the answer is changed.
  return with_window("open_dialog", window,
                     "open_dialog " + std::string(window) +
                         (request.directory ? " directory" : "") +
                         (request.multiple ? " multiple" : ""),
                     [&](Window *) { return dialog_answer_; });
}

Result<void> FakeHost::open_url(std::string_view url) {
  std::lock_guard lock(mutex_);
  return service_op("open_url", "open_url " + std::string(url));
}

Result<void> FakeHost::reveal_item(std::string_view path) {
  std::lock_guard lock(mutex_);
  return service_op("reveal_item", "reveal_item " + std::string(path));
}

Result<void> FakeHost::relaunch() {
  std::lock_guard lock(mutex_);
  return service_op("relaunch", "relaunch");
}

void FakeHost::set_pointer(std::optional<Point> pointer) {
  std::lock_guard lock(mutex_);
  pointer_ = pointer;
}

std::optional<Point> FakeHost::pointer_position() {
  std::lock_guard lock(mutex_);
  // Reading the pointer is recorded as "pointer" even though it cannot fail.
  calls_.push_back("pointer");
  return pointer_;
}

void FakeHost::set_notification_area(bool present) {
  std::lock_guard lock(mutex_);
  notification_area_ = present;
}

bool FakeHost::has_notification_area() {
  std::lock_guard lock(mutex_);
  // Unlike most queries, this one is not recorded.
  return notification_area_;
}

void FakeHost::run_later(std::chrono::milliseconds delay, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  // The delay is only recorded. Work is queued in call order, whatever the delay.
  calls_.push_back("later " + std::to_string(delay.count()));
  later_.push_back(std::move(work));
}

void FakeHost::run_later_work() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    // The queue is swapped out under the lock and run after releasing it. Work may call host
    // methods that lock the same non-recursive std::mutex, and anything it schedules goes to the
    // emptied queue for the next call.
    due.swap(later_);
  }
  for (auto &work : due) {
    work();
  }
}

void FakeHost::exit(int code) {
  std::lock_guard lock(mutex_);
  calls_.push_back("exit " + std::to_string(code));
  // Only the call line and code are kept; the process keeps running, and a later exit overwrites
  // the code.
  exit_code_ = code;
}

std::optional<int> FakeHost::exit_code() const {
  std::lock_guard lock(mutex_);
  return exit_code_;
}

} // namespace yut
