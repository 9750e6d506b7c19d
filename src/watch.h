// File watching: the data folder (recursively) and the configuration files the front end
// registers, turned into one "yut://changed" event per burst of changes.
//
// Threads: the notifier calls handle_watch_event on its own thread; one long-lived emitter
// thread folds change signals with a quiet period and emits the event; register_paths runs on
// the blocking pool; refresh_on_focus on the main thread. Locks: the watcher, then the
// registered files; nothing takes them in the other order.
#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "host.h"
#include "platform/notifier.h"
#include "result.h"

namespace yut {

inline constexpr std::chrono::milliseconds kQuietPeriod{300};
// A focus refresh is skipped while the last one is this many whole seconds old or younger.
inline constexpr std::chrono::seconds kFocusQuietSeconds{2};

// ---- Path rules ----

// Paths are compared component by component, exactly (letter case counts); repeated and
// trailing separators do not.
int compare_paths(const std::filesystem::path &a, const std::filesystem::path &b);
bool same_path(const std::filesystem::path &a, const std::filesystem::path &b);
// Whether `path` is `folder` or lies inside it.
bool path_within(const std::filesystem::path &path, const std::filesystem::path &folder);

struct PathLess {
  bool operator()(const std::filesystem::path &a, const std::filesystem::path &b) const {
    return compare_paths(a, b) < 0;
  }
};
using PathSet = std::set<std::filesystem::path, PathLess>;

// The fixed targets in the data folder: "credentials.json", "recents.json" and the folder
// "setup" with everything under it.
struct WatchTargets {
  std::filesystem::path credentials;
  std::filesystem::path recents;
  std::filesystem::path setup;
};
WatchTargets watch_targets(const std::filesystem::path &home);

// Whether an event on `paths` counts as a change: one path is a fixed target (or lies under
// "setup") or is one of the registered `files`.
bool is_reported_change(const std::vector<std::filesystem::path> &paths,
                        const WatchTargets &targets, const PathSet &files);

// An absolute path of this system that can name a file (no NUL byte): "/" first on POSIX, a
// drive, share or extended-length form with its root on Windows (path_forms.h).
bool is_absolute_path(std::string_view text);
// The absolute paths among `texts`, in their order; the others are dropped without a word.
std::vector<std::string> keep_absolute_paths(const std::vector<std::string> &texts);

// The folder holding `path` (none for a root, or when nothing precedes the last name).
std::optional<std::filesystem::path> parent_folder(const std::filesystem::path &path);
// The canonical parent folder joined with the final name when the path ends in a name; a parent
// that does not exist yet is its nearest existing folder in canonical form joined with the names
// below it (unless one of those is "." or ".."). Otherwise, or when no folder along it can be
// resolved, the path unchanged. The file itself need not exist.
std::filesystem::path normalise_path(const std::filesystem::path &path);

// Whether focusing the main window sends a change signal: always the first time, then only
// once more than kFocusQuietSeconds whole seconds have passed since the last one that did.
bool focus_refresh_due(std::optional<std::chrono::steady_clock::time_point> last,
                       std::chrono::steady_clock::time_point now);

// ---- The change channel: unbounded, content-free signals, many senders, one receiver ----

enum class Wake {
  Signal,  // a signal arrived
  Quiet,   // the wait's limit passed without one
  Closed,  // every sender is gone and no signal is left
  Stopped, // the owner stopped the channel; pending signals are dropped
};

// Where the emitter waits for signals; tests give it a scripted clock.
class ChangeSource {
public:
  virtual ~ChangeSource() = default;
  // Waits for the next signal, without limit when `limit` is empty.
  virtual Wake wait(std::optional<std::chrono::milliseconds> limit) = 0;
};

struct ChannelState;

class ChangeSender {
public:
  ChangeSender() = default; // sends nowhere
  explicit ChangeSender(std::shared_ptr<ChannelState> state);
  ChangeSender(const ChangeSender &other);
  ChangeSender(ChangeSender &&other) noexcept;
  ChangeSender &operator=(ChangeSender other) noexcept;
  ~ChangeSender();

  // Never blocks.
  void send() const;
  // Ends the channel for good: the receiver's waits return Stopped from now on.
  void stop() const;

private:
  std::shared_ptr<ChannelState> state_;
};

class ChangeReceiver : public ChangeSource {
public:
  explicit ChangeReceiver(std::shared_ptr<ChannelState> state);
  Wake wait(std::optional<std::chrono::milliseconds> limit) override;

private:
  std::shared_ptr<ChannelState> state_;
};

std::pair<ChangeSender, ChangeReceiver> change_channel();

// The emitter's loop: after a signal, waits until `quiet` passes without another (each signal
// restarts the wait, without upper bound), then calls `emit` once. Ends when every sender is
// gone, emitting first when a burst was still open; ends at once, emitting nothing, when the
// channel is stopped.
void emit_changes(ChangeSource &source, std::chrono::milliseconds quiet,
                  const std::function<void()> &emit);

// The emitter thread's body: emit_changes with kQuietPeriod, emitting "yut://changed" (payload
// null) to every window; a failed emission is logged as "watch.emit" and the loop goes on.
void run_change_emitter(ChangeReceiver receiver, Host &host);

// Failing to start the emitter thread ends the process: writes the error to standard error and
// exits with 101.
[[noreturn]] void emitter_thread_failed(std::string_view error);

// ---- Watching ----

// The configuration files from the last "watch_paths" that changed anything, and the folders
// outside the data folder watched for them.
struct Registered {
  PathSet files;
  PathSet folders;
};

struct SharedRegistered {
  std::mutex lock;
  Registered value;
};

// What the notifier's callback holds.
struct WatchHandler {
  ChangeSender signal;
  WatchTargets targets;
  std::shared_ptr<SharedRegistered> registered;
};

// One notification: an error is logged as "watch.event"; an access is ignored; any other
// event sends one signal when is_reported_change holds for its paths.
void handle_watch_event(const WatchHandler &handler, const Notification &notification);

// The file-watching state, alive from set-up to the end of the process. Destroying it stops
// the notifier and the emitter thread and joins the latter; a burst still pending is dropped,
// since the windows may be going too.
class Watch {
public:
  ~Watch();
  Watch(const Watch &) = delete;
  Watch &operator=(const Watch &) = delete;

  // The data folder in canonical form.
  const std::filesystem::path &home() const { return home_; }
  // A snapshot of the registered files and watched outside folders.
  Registered registered() const;

private:
  Watch() = default;
  friend Result<std::unique_ptr<Watch>> start_watch(Host &host,
                                                    const std::filesystem::path &data_folder);
  friend bool refresh_on_focus(Watch &watch, std::chrono::steady_clock::time_point now);
  friend void register_paths(Watch &watch, const std::vector<std::string> &paths);

  ChangeSender signal_;
  std::filesystem::path home_;
  std::shared_ptr<SharedRegistered> registered_;
  std::mutex watcher_lock_;
  std::unique_ptr<Notifier> watcher_;
  std::mutex refreshed_lock_;
  std::optional<std::chrono::steady_clock::time_point> refreshed_at_;
  std::thread emitter_;
};

// Creates the data folder, starts the emitter thread and watches the canonical data folder
// recursively; logs "watch.start" "ok". Errors: ensure_dir's text, "resolve <folder>: <error>",
// "create watcher: <error>", "watch <folder>: <error>". `host` must outlive the Watch.
Result<std::unique_ptr<Watch>> start_watch(Host &host, const std::filesystem::path &data_folder);

// The main window gained focus: sends one change signal unless focus_refresh_due says no.
// Returns whether it sent one.
bool refresh_on_focus(Watch &watch);
bool refresh_on_focus(Watch &watch, std::chrono::steady_clock::time_point now);

// Registers the configuration files `paths` (absolute paths): when their normalised set differs
// from the registered one, unwatches every outside folder, then watches the folders of the new
// files that lie outside the data folder (a folder that cannot be watched is logged as
// "watch.register" and its files stay registered, unwatched).
void register_paths(Watch &watch, const std::vector<std::string> &paths);

// The command "watch_paths" with its `paths` already read: keeps the absolute paths and runs
// register_paths on the blocking pool, waiting for it. `watch` is null when watching is not
// running. Errors (plain texts, not logged): "file watching is not running", or the pool's
// description of a failed job.
Result<void> watch_paths(Watch *watch, const std::vector<std::string> &paths);

} // namespace yut
