#include "watch.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "log.h"
#include "names.h"
#include "platform/append.h"
#include "platform/os_error.h"
#include "platform/paths.h"
#include "pool.h"
#include "text.h"

namespace yut {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

// ---- Path rules ----

namespace {

// Walks a path's components, skipping the empty ones that repeated and trailing separators
// leave behind.
class Components {
public:
  explicit Components(const fs::path &path) : it_(path.begin()), end_(path.end()) { skip(); }
  bool done() const { return it_ == end_; }
  const fs::path &operator*() const { return *it_; }
  void next() {
    ++it_;
    skip();
  }

private:
  void skip() {
    while (it_ != end_ && it_->empty()) {
      ++it_;
    }
  }
  fs::path::iterator it_;
  fs::path::iterator end_;
};

bool is_separator(fs::path::value_type c) { return c == '/' || c == fs::path::preferred_separator; }

// The text a component is compared by: a root separator is one, whichever it is ("\" or "/" on
// Windows).
fs::path::string_type component_key(const fs::path &component) {
  const auto &text = component.native();
  if (!text.empty() && std::ranges::all_of(text, is_separator)) {
    return fs::path::string_type(1, '/');
  }
  return text;
}

} // namespace

int compare_paths(const fs::path &a, const fs::path &b) {
  Components left(a);
  Components right(b);
  for (; !left.done() && !right.done(); left.next(), right.next()) {
    if (const int order = component_key(*left).compare(component_key(*right)); order != 0) {
      return order < 0 ? -1 : 1;
    }
  }
  return left.done() == right.done() ? 0 : (left.done() ? -1 : 1);
}

bool same_path(const fs::path &a, const fs::path &b) { return compare_paths(a, b) == 0; }

bool path_within(const fs::path &path, const fs::path &folder) {
  Components inner(path);
  Components outer(folder);
  for (; !outer.done(); inner.next(), outer.next()) {
    if (inner.done() || component_key(*inner) != component_key(*outer)) {
      return false;
    }
  }
  return true;
}

WatchTargets watch_targets(const fs::path &home) {
  return {home / "credentials.json", home / "recents.json", home / "setup"};
}

bool is_reported_change(const std::vector<fs::path> &paths, const WatchTargets &targets,
                        const PathSet &files) {
  return std::ranges::any_of(paths, [&](const fs::path &path) {
    return same_path(path, targets.credentials) || same_path(path, targets.recents) ||
           path_within(path, targets.setup) || files.contains(path);
  });
}

bool is_absolute_path(std::string_view text) { return is_absolute_path_text(text); }

std::vector<std::string> keep_absolute_paths(const std::vector<std::string> &texts) {
  std::vector<std::string> kept;
  std::ranges::copy_if(texts, std::back_inserter(kept), is_absolute_path);
  return kept;
}

namespace {

bool is_root_component(const fs::path &component) {
  return component.has_root_directory() || component.has_root_name();
}

// The components that count: empty ones and "." after the first are left out.
std::vector<fs::path> components_of(const fs::path &path) {
  std::vector<fs::path> parts;
  for (Components it(path); !it.done(); it.next()) {
    if (*it != "." || parts.empty()) {
      parts.push_back(*it);
    }
  }
  return parts;
}

std::optional<fs::path> final_name(const fs::path &path) {
  const auto parts = components_of(path);
  if (parts.empty() || is_root_component(parts.back()) || parts.back() == "." ||
      parts.back() == "..") {
    return std::nullopt;
  }
  return parts.back();
}

} // namespace

std::optional<fs::path> parent_folder(const fs::path &path) {
  const auto parts = components_of(path);
  if (parts.size() < 2 || is_root_component(parts.back())) {
    return std::nullopt;
  }
  fs::path parent;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    parent /= parts[i];
  }
  // A share or extended-length path ("\\server\share", "\\?\C:\") begins with two separators,
  // which its components do not keep; its parent must begin with them too.
  const auto &text = path.native();
  if (text.size() > 2 && is_separator(text[0]) && is_separator(text[1]) && !is_separator(text[2]) &&
      !parent.native().empty() && is_separator(parent.native()[0]) &&
      (parent.native().size() < 2 || !is_separator(parent.native()[1]))) {
    parent = fs::path(text.substr(0, 1)) += parent;
  }
  return parent;
}

fs::path normalise_path(const fs::path &path) {
  auto folder = parent_folder(path);
  const auto name = final_name(path);
  if (!folder || !name) {
    return path;
  }
  // Folders still missing (an agent's own, before its first connect) are resolved through the
  // nearest one that exists: the events of the folders made later carry that folder's canonical
  // form, and the page does not register an unchanged set again once they exist.
  std::vector<fs::path> missing{*name};
  for (;;) {
    std::error_code error;
    fs::path resolved = fs::canonical(*folder, error);
    if (!error) {
      for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        resolved /= *it;
      }
      return resolved;
    }
    if (fs::status(*folder, error).type() != fs::file_type::not_found) {
      return path;
    }
    // A missing "..": what it leads to depends on what the folder before it turns out to be.
    auto last = final_name(*folder);
    folder = parent_folder(*folder);
    if (!folder || !last) {
      return path;
    }
    missing.push_back(std::move(*last));
  }
}

bool focus_refresh_due(std::optional<steady_clock::time_point> last, steady_clock::time_point now) {
  return !last ||
         std::chrono::duration_cast<std::chrono::seconds>(now - *last) > kFocusQuietSeconds;
}

// ---- The change channel ----

struct ChannelState {
  std::mutex lock;
  std::condition_variable wake;
  std::size_t pending = 0;
  std::size_t senders = 0;
  bool stopped = false;
};

ChangeSender::ChangeSender(std::shared_ptr<ChannelState> state) : state_(std::move(state)) {
  if (state_) {
    std::lock_guard guard(state_->lock);
    ++state_->senders;
  }
}

ChangeSender::ChangeSender(const ChangeSender &other) : ChangeSender(other.state_) {}

ChangeSender::ChangeSender(ChangeSender &&other) noexcept : state_(std::move(other.state_)) {}

ChangeSender &ChangeSender::operator=(ChangeSender other) noexcept {
  std::swap(state_, other.state_);
  return *this;
}

ChangeSender::~ChangeSender() {
  if (!state_) {
    return;
  }
  std::lock_guard guard(state_->lock);
  if (--state_->senders == 0) {
    state_->wake.notify_all();
  }
}

void ChangeSender::send() const {
  if (!state_) {
    return;
  }
  std::lock_guard guard(state_->lock);
  ++state_->pending;
  state_->wake.notify_all();
}

void ChangeSender::stop() const {
  if (!state_) {
    return;
  }
  std::lock_guard guard(state_->lock);
  state_->stopped = true;
  state_->wake.notify_all();
}

ChangeReceiver::ChangeReceiver(std::shared_ptr<ChannelState> state) : state_(std::move(state)) {}

Wake ChangeReceiver::wait(std::optional<std::chrono::milliseconds> limit) {
  std::unique_lock guard(state_->lock);
  const auto ready = [this] {
    return state_->stopped || state_->pending > 0 || state_->senders == 0;
  };
  if (!limit) {
    state_->wake.wait(guard, ready);
  } else if (!state_->wake.wait_for(guard, *limit, ready)) {
    return Wake::Quiet;
  }
  if (state_->stopped) {
    return Wake::Stopped;
  }
  if (state_->pending == 0) {
    return Wake::Closed;
  }
  --state_->pending;
  return Wake::Signal;
}

std::pair<ChangeSender, ChangeReceiver> change_channel() {
  auto state = std::make_shared<ChannelState>();
  return {ChangeSender(state), ChangeReceiver(state)};
}

void emit_changes(ChangeSource &source, std::chrono::milliseconds quiet,
                  const std::function<void()> &emit) {
  while (source.wait(std::nullopt) == Wake::Signal) {
    Wake wake = Wake::Signal;
    while (wake == Wake::Signal) {
      wake = source.wait(quiet);
    }
    if (wake == Wake::Stopped) {
      return;
    }
    emit();
    if (wake == Wake::Closed) {
      return;
    }
  }
}

void run_change_emitter(ChangeReceiver receiver, Host &host) {
  emit_changes(receiver, kQuietPeriod,
               [&host] { log_err("watch.emit", host.emit_all(names().events.changed, nullptr)); });
}

void emitter_thread_failed(std::string_view error) {
  write_to_stderr("failed to start the change emitter thread: " + std::string(error) + "\n");
  std::_Exit(101);
}

// ---- Watching ----

void handle_watch_event(const WatchHandler &handler, const Notification &notification) {
  if (!notification) {
    log_fail_error("watch.event", notification.error());
    return;
  }
  if (notification->kind == ChangeKind::Access) {
    return;
  }
  std::lock_guard guard(handler.registered->lock);
  if (is_reported_change(notification->paths, handler.targets, handler.registered->value.files)) {
    handler.signal.send();
  }
}

Watch::~Watch() {
  {
    std::lock_guard guard(watcher_lock_);
    watcher_.reset(); // stops the notifier thread and drops the handler's sender
  }
  signal_.stop();
  signal_ = ChangeSender();
  if (emitter_.joinable()) {
    emitter_.join();
  }
}

Registered Watch::registered() const {
  std::lock_guard guard(registered_->lock);
  return registered_->value;
}

Result<std::unique_ptr<Watch>> start_watch(Host &host, const fs::path &data_folder) {
  if (auto created = ensure_dir(data_folder); !created) {
    return fail(created.error());
  }
  std::error_code error;
  fs::path home = fs::canonical(data_folder, error);
  if (error) {
    return fail("resolve " + display_path(data_folder) + ": " + os_error_text(error));
  }

  // From here a failure destroys `watch`, which closes the channel and joins the thread.
  std::unique_ptr<Watch> watch(new Watch());
  auto [sender, receiver] = change_channel();
  watch->signal_ = std::move(sender);
  try {
    watch->emitter_ = std::thread(run_change_emitter, std::move(receiver), std::ref(host));
  } catch (const std::system_error &failure) {
    emitter_thread_failed(os_error_text(failure.code()));
  }
  watch->registered_ = std::make_shared<SharedRegistered>();

  WatchHandler handler{watch->signal_, watch_targets(home), watch->registered_};
  auto notifier = Notifier::create([handler = std::move(handler)](const Notification &event) {
    handle_watch_event(handler, event);
  });
  if (!notifier) {
    return fail("create watcher: " + notifier.error());
  }
  watch->watcher_ = std::move(*notifier);
  if (auto watched = watch->watcher_->watch(home, WatchMode::Recursive); !watched) {
    return fail("watch " + display_path(home) + ": " + watched.error());
  }

  log_shell("watch.start", "ok", {{"home", display_path(home)}});
  watch->home_ = std::move(home);
  return watch;
}

bool refresh_on_focus(Watch &watch, steady_clock::time_point now) {
  std::lock_guard guard(watch.refreshed_lock_);
  if (!focus_refresh_due(watch.refreshed_at_, now)) {
    return false;
  }
  watch.refreshed_at_ = now;
  watch.signal_.send();
  return true;
}

bool refresh_on_focus(Watch &watch) { return refresh_on_focus(watch, steady_clock::now()); }

namespace {

// Watches one outside folder non-recursively; a failure is logged and reported as false.
bool watch_folder(Notifier &watcher, const fs::path &folder) {
  auto watched = watcher.watch(folder, WatchMode::NonRecursive);
  if (!watched) {
    log_shell("watch.register", "fail",
              {{"directory", display_path(folder)}, {"error", watched.error()}});
  }
  return watched.has_value();
}

} // namespace

void register_paths(Watch &watch, const std::vector<std::string> &paths) {
  PathSet requested;
  for (const std::string &text : paths) {
    requested.insert(normalise_path(path_from_utf8(text)));
  }

  // The folders outside the data folder whose watch the files need (the recursive watch of the
  // data folder covers the rest).
  PathSet needed;
  for (const fs::path &file : requested) {
    if (auto parent = parent_folder(file); parent && !path_within(*parent, watch.home_)) {
      needed.insert(std::move(*parent));
    }
  }

  std::lock_guard watcher_guard(watch.watcher_lock_);
  PathSet old_folders;
  {
    std::lock_guard registered_guard(watch.registered_->lock);
    // The same files again change nothing, unless a folder they need could not be watched last
    // time: it may exist now.
    if (std::ranges::equal(requested, watch.registered_->value.files, same_path) &&
        std::ranges::equal(needed, watch.registered_->value.folders, same_path)) {
      return;
    }
    old_folders = watch.registered_->value.folders;
  }

  // Every old folder goes first, even one the new list needs too: a folder is watched at most
  // once, and watching before unwatching would end the shared one's watch.
  for (const fs::path &folder : old_folders) {
    (void)watch.watcher_->unwatch(folder);
  }

  PathSet kept;
  for (const fs::path &parent : needed) {
    if (watch_folder(*watch.watcher_, parent)) {
      kept.insert(parent);
    }
  }

  std::lock_guard registered_guard(watch.registered_->lock);
  watch.registered_->value.files = std::move(requested);
  watch.registered_->value.folders = std::move(kept);
}

Result<void> watch_paths(Watch *watch, const std::vector<std::string> &paths) {
  auto kept = keep_absolute_paths(paths);
  if (watch == nullptr) {
    return fail("file watching is not running");
  }
  return run_blocking([watch, kept = std::move(kept)] { register_paths(*watch, kept); }).get();
}

} // namespace yut
