// A recording stand-in for the GUI: remembers every event emission (to all windows or to one),
// can be told to fail them, and lets a test wait for emissions made on other threads. It also
// keeps a small model of windows (visibility, sizes, position, scale) and monitors' work areas,
// records every window operation as one line of text ("move popover 10 20"), and can be told to
// fail a chosen operation.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host.h"

namespace yut {

struct Emission {
  std::optional<std::string> window; // nullopt: sent to every window
  std::string event;
  nlohmann::json payload;
  bool ok = true; // false when the fake was told to fail it
};

class FakeHost : public Host {
public:
  Result<void> emit_all(std::string_view event, const nlohmann::json &payload) override;
  Result<void> emit_to(std::string_view window, std::string_view event,
                       const nlohmann::json &payload) override;

  // ---- Windows ----

  struct Window {
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    double scale = 1;
    Size outer;     // physical
    Size inner;     // physical
    Point position; // physical, outer top-left
  };

  void add_window(const std::string &label);
  void add_window(const std::string &label, const Window &window);
  void remove_window(const std::string &label);
  // The current state of a window (which must exist).
  Window window(const std::string &label) const;
  // Monitors: their bounds, searched in order for the one containing a point, and work areas.
  struct Monitor {
    Rect bounds;
    Rect work_area;
  };
  void set_monitors(std::vector<Monitor> monitors);
  // Makes operation `op` ("show", "hide", "focus", "unminimize", "is_visible", "scale",
  // "outer_size", "inner_size", "set_inner_size", "outer_position", "move", "work_area",
  // "build_tray", "open_dialog", "open_url", "reveal_item", "relaunch", "maximize", "drag") fail
  // with "<op> failed".
  void fail_op(const std::string &op);
  // Recorded operations in call order, e.g. "show main", "move popover 10 20", "exit 0".
  std::vector<std::string> calls() const;
  void clear_calls();

  bool has_window(std::string_view window) override;
  Result<bool> is_visible(std::string_view window) override;
  Result<void> unminimize(std::string_view window) override;
  Result<void> show(std::string_view window) override;
  Result<void> hide(std::string_view window) override;
  Result<void> focus(std::string_view window) override;
  Result<double> scale_factor(std::string_view window) override;
  Result<Size> outer_size(std::string_view window) override;
  Result<Size> inner_size(std::string_view window) override;
  Result<void> set_inner_size(std::string_view window, Size logical) override;
  Result<Point> outer_position(std::string_view window) override;
  Result<void> move_to(std::string_view window, long x, long y) override;
  Result<void> toggle_maximize(std::string_view window) override;
  Result<void> start_dragging(std::string_view window) override;
  Result<std::optional<Rect>> work_area_at(Point point) override;
  // Where the pointer is (nullopt, the start: the platform cannot tell).
  void set_pointer(std::optional<Point> pointer);
  std::optional<Point> pointer_position() override;

  // ---- Desktop services ----

  std::optional<TrayLayout> tray() const;
  // What the next dialog answers (empty: cancelled).
  void set_dialog_answer(std::vector<std::string> paths);
  Result<void> build_tray(const TrayLayout &request) override;
  Result<std::vector<std::string>> open_dialog(std::string_view window,
                                               const DialogRequest &request) override;
  Result<void> open_url(std::string_view url) override;
  Result<void> reveal_item(std::string_view path) override;
  Result<void> relaunch() override;
  // Whether there is a notification area (from the start: there is).
  void set_notification_area(bool present);
  bool has_notification_area() override;
  // Keeps `work` until run_later_work; recorded as "later <milliseconds>".
  void run_later(std::chrono::milliseconds delay, std::function<void()> work) override;
  // Runs the work handed to run_later so far, in order, as its time had come.
  void run_later_work();
  void exit(int code) override;
  // The code of the last exit request.
  std::optional<int> exit_code() const;

  // From now on, emissions fail with `error` (still recorded, with ok false); nullopt heals.
  void fail_emits(std::optional<std::string> error);

  // Snapshots of what was recorded, in call order; the second keeps only `event`.
  std::vector<Emission> emissions() const;
  std::vector<Emission> emissions(std::string_view event) const;
  void clear();

  // Waits until at least `count` emissions of `event` (any event when empty) are recorded;
  // true when they are, false after `timeout`.
  bool wait_for(std::size_t count, std::string_view event = {},
                std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

protected:
  Result<void> record(Emission emission);
  std::size_t count_locked(std::string_view event) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Emission> emissions_;
  std::optional<std::string> emit_error_;

private:
  // Records `call`; the window (when named) must exist and `op` must not be failing.
  Result<Window *> window_op(std::string_view op, std::string_view label, std::string call);
  // window_op, then `f` on the window when it succeeded.
  template <class F>
  auto with_window(std::string_view op, std::string_view label, std::string call, F f)
      -> Result<decltype(f(std::declval<Window *>()))> {
    auto found = window_op(op, label, std::move(call));
    if (!found) {
      return fail(found.error());
    }
    if constexpr (std::is_void_v<decltype(f(*found))>) {
      f(*found);
      return {};
    } else {
      return f(*found);
    }
  }
  Result<void> service_op(std::string_view op, std::string call);

  std::map<std::string, Window, std::less<>> windows_;
  std::vector<Monitor> monitors_;
  std::set<std::string, std::less<>> failing_;
  std::vector<std::string> calls_;
  std::optional<TrayLayout> tray_;
  std::vector<std::string> dialog_answer_;
  std::optional<int> exit_code_;
  std::optional<Point> pointer_;
  bool notification_area_ = true;
  std::vector<std::function<void()>> later_;
};

} // namespace yut
