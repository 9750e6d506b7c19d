#include "platform/notifier.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <utility>

#include "platform/os_error.h"

namespace yut {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kEvents = IN_ATTRIB | IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MODIFY |
                                  IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

constexpr std::string_view kOverflow = "too many changes at once: some were not reported";

// How often a root that went away is looked for again.
constexpr int kRearmMs = 250;

ChangeKind classify(std::uint32_t mask) {
  if (mask & IN_CREATE) {
    return ChangeKind::Create;
  }
  if (mask & (IN_DELETE | IN_DELETE_SELF)) {
    return ChangeKind::Remove;
  }
  if (mask & (IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF)) {
    return ChangeKind::Rename;
  }
  if (mask & (IN_MODIFY | IN_ATTRIB)) {
    return ChangeKind::Modify;
  }
  if (mask & (IN_ACCESS | IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
    return ChangeKind::Access;
  }
  return ChangeKind::Other;
}

// Node paths are built by joining names onto a root, so a lexical test is exact here.
bool is_at_or_below(const fs::path &path, const fs::path &folder) {
  if (path == folder) {
    return true;
  }
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

bool is_real_folder(const fs::directory_entry &entry) {
  std::error_code error;
  return entry.symlink_status(error).type() == fs::file_type::directory;
}

void close_fd(int &fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

} // namespace

struct Notifier::State {
  // One kernel watch. A folder can be part of a recursive tree and a non-recursive root at once
  // (the kernel gives both the same descriptor); the watch ends when neither holds it.
  struct Node {
    fs::path path;
    bool tree = false;
    bool flat = false;
  };

  NotifyHandler handler;
  int fd = -1;
  int stop_read = -1;
  int stop_write = -1;
  std::thread thread;

  std::mutex lock; // guards nodes, roots and lost; never held while the handler runs
  std::unordered_map<int, Node> nodes;
  std::map<fs::path, WatchMode> roots;
  std::set<fs::path> lost; // roots removed or moved away, watched again once they exist

  ~State() {
    close_fd(fd);
    close_fd(stop_read);
    close_fd(stop_write);
  }

  // Adds (or joins) the kernel watch of `path`; 0 on success, else the system error number.
  int add_node(const fs::path &path, bool tree, bool follow) {
    const std::uint32_t mask = kEvents | (follow ? 0 : IN_DONT_FOLLOW);
    const int wd = ::inotify_add_watch(fd, path.c_str(), mask);
    if (wd < 0) {
      return errno;
    }
    Node &node = nodes[wd];
    node.path = path;
    (tree ? node.tree : node.flat) = true;
    return 0;
  }

  // A sub-folder that vanished before its watch was added needs no report: its removal is one.
  static void report_failed(const fs::path &path, int code, std::vector<Notification> &out) {
    if (code != ENOENT) {
      out.push_back(fail("watch " + path.string() + ": " + os_error_text(code)));
    }
  }

  void release(int wd, Node &node) {
    if (!node.tree && !node.flat) {
      ::inotify_rm_watch(fd, wd);
      nodes.erase(wd);
    }
  }

  // Watches every real sub-folder below `folder` as part of a tree. With `found`, every entry
  // met is reported as created and failures other than a vanished folder are reported too: the
  // folder appeared while watching, so its first entries may predate its watch.
  void walk(const fs::path &folder, std::vector<Notification> *found) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
      const fs::directory_entry &entry = *it;
      if (found) {
        found->push_back(FileEvent{ChangeKind::Create, {entry.path()}});
      }
      if (!is_real_folder(entry)) {
        continue;
      }
      if (const int code = add_node(entry.path(), true, false); code != 0) {
        if (found) {
          report_failed(entry.path(), code, *found);
        }
        continue;
      }
      walk(entry.path(), found);
    }
  }

  void drop_tree(const fs::path &folder) {
    for (auto it = nodes.begin(); it != nodes.end();) {
      auto current = it++;
      if (current->second.tree && is_at_or_below(current->second.path, folder)) {
        current->second.tree = false;
        release(current->first, current->second);
      }
    }
  }

  // Drops the watches of root `path` and keeps it for rearm().
  void lose_root(const fs::path &path) {
    const auto root = roots.find(path);
    if (root == roots.end()) {
      return;
    }
    if (root->second == WatchMode::Recursive) {
      drop_tree(path);
    } else {
      drop_flat(path);
    }
    lost.insert(path);
  }

  // Watches again every lost root that exists now. What it holds by then is reported as
  // created: files written right after it came back may predate the new watch.
  void rearm(std::vector<Notification> &out) {
    for (auto it = lost.begin(); it != lost.end();) {
      const fs::path &path = *it;
      const bool recursive = roots.at(path) == WatchMode::Recursive;
      std::error_code error;
      if ((recursive && !fs::is_directory(path, error)) || add_node(path, recursive, true) != 0) {
        ++it;
        continue;
      }
      if (recursive) {
        walk(path, &out);
      } else if (fs::is_directory(path, error)) {
        for (fs::directory_iterator entry(path, error), end; !error && entry != end;
             entry.increment(error)) {
          out.push_back(FileEvent{ChangeKind::Create, {entry->path()}});
        }
      } else {
        out.push_back(FileEvent{ChangeKind::Create, {path}});
      }
      it = lost.erase(it);
    }
  }

  void drop_flat(const fs::path &path) {
    for (auto it = nodes.begin(); it != nodes.end();) {
      auto current = it++;
      if (current->second.flat && current->second.path == path) {
        current->second.flat = false;
        release(current->first, current->second);
      }
    }
  }

  void translate(const inotify_event &event, std::vector<Notification> &out) {
    if (event.mask & IN_Q_OVERFLOW) {
      out.push_back(fail(std::string(kOverflow)));
      return;
    }
    const auto it = nodes.find(event.wd);
    if (it == nodes.end()) {
      return; // queued before its watch was removed
    }
    if (event.mask & IN_IGNORED) {
      // The kernel dropped the watch: its folder is gone. A root is looked for again.
      const fs::path gone = it->second.path;
      nodes.erase(it);
      lose_root(gone);
      return;
    }
    const bool in_tree = it->second.tree;
    const fs::path path = event.len > 0 && event.name[0] != '\0'
                              ? it->second.path / fs::path(event.name)
                              : it->second.path;
    out.push_back(FileEvent{classify(event.mask), {path}});
    if (event.mask & IN_MOVE_SELF) {
      lose_root(path); // the watch would follow the folder to a place nobody asked for
      return;
    }
    if (!in_tree || !(event.mask & IN_ISDIR)) {
      return;
    }
    if (event.mask & (IN_MOVED_FROM | IN_DELETE)) {
      drop_tree(path);
    } else if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
      if (const int code = add_node(path, true, false); code != 0) {
        report_failed(path, code, out);
      } else {
        walk(path, &out);
      }
    }
  }

  void deliver(const std::vector<Notification> &batch) {
    for (const Notification &notification : batch) {
      handler(notification);
    }
  }

  // Looks for lost roots; gives the poll's limit: none while nothing is lost.
  int rearm_lost() {
    std::vector<Notification> batch;
    int limit = -1;
    {
      std::lock_guard guard(lock);
      rearm(batch);
      limit = lost.empty() ? -1 : kRearmMs;
    }
    deliver(batch);
    return limit;
  }

  void run() {
    alignas(inotify_event) char buffer[64 * 1024];
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_read, POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, rearm_lost()) < 0) {
        if (errno != EINTR) {
          deliver({fail("wait for changes: " + os_error_text(errno))});
          std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        continue;
      }
      if (fds[1].revents != 0) {
        return;
      }
      if ((fds[0].revents & POLLIN) == 0) {
        continue;
      }
      const ssize_t size = ::read(fd, buffer, sizeof buffer);
      if (size < 0) {
        if (errno != EAGAIN && errno != EINTR) {
          deliver({fail("read changes: " + os_error_text(errno))});
        }
        continue;
      }
      std::vector<Notification> batch;
      {
        std::lock_guard guard(lock);
        for (ssize_t at = 0; at < size;) {
          const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
          translate(*event, batch);
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      deliver(batch);
    }
  }
};

Result<std::unique_ptr<Notifier>> Notifier::create(NotifyHandler handler) {
  auto state = std::make_unique<State>();
  state->handler = std::move(handler);
  state->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (state->fd < 0) {
    return fail(os_error_text(errno));
  }
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    return fail(os_error_text(errno));
  }
  state->stop_read = pipe_fds[0];
  state->stop_write = pipe_fds[1];
  try {
    state->thread = std::thread([raw = state.get()] { raw->run(); });
  } catch (const std::system_error &error) {
    return fail(os_error_text(error.code()));
  }
  return std::unique_ptr<Notifier>(new Notifier(std::move(state)));
}

Notifier::Notifier(std::unique_ptr<State> state) : state_(std::move(state)) {}

Notifier::~Notifier() {
  const char stop = 1;
  while (::write(state_->stop_write, &stop, 1) < 0 && errno == EINTR) {
  }
  state_->thread.join();
}

Result<void> Notifier::watch(const fs::path &path, WatchMode mode) {
  std::lock_guard guard(state_->lock);
  if (const auto root = state_->roots.find(path); root != state_->roots.end()) {
    if (root->second == mode) {
      return {};
    }
    return fail("already watched in the other mode");
  }
  const bool recursive = mode == WatchMode::Recursive;
  if (recursive) {
    for (const auto &[root, root_mode] : state_->roots) {
      if (root_mode == WatchMode::Recursive &&
          (is_at_or_below(path, root) || is_at_or_below(root, path))) {
        return fail("overlaps the recursive watch of " + root.string());
      }
    }
  }
  if (const int code = state_->add_node(path, recursive, true); code != 0) {
    return fail(os_error_text(code));
  }
  if (recursive) {
    state_->walk(path, nullptr);
  }
  state_->roots.emplace(path, mode);
  return {};
}

Result<void> Notifier::unwatch(const fs::path &path) {
  std::lock_guard guard(state_->lock);
  const auto root = state_->roots.find(path);
  if (root == state_->roots.end()) {
    return fail("not watched");
  }
  if (root->second == WatchMode::Recursive) {
    state_->drop_tree(path);
  } else {
    state_->drop_flat(path);
  }
  state_->lost.erase(path);
  state_->roots.erase(root);
  return {};
}

} // namespace yut
