// Change notifications on Windows: one overlapped ReadDirectoryChangesW per watched folder (the
// system follows sub-folders itself for a recursive watch), all waited for by one thread.
#include "platform/notifier.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os_error.h"
#include "platform/wide_win32.h"

namespace yut {

namespace fs = std::filesystem;

namespace {

constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                          FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                          FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION |
                          FILE_NOTIFY_CHANGE_SECURITY;
constexpr DWORD kBufferSize = 64 * 1024;

constexpr std::string_view kOverflow = "too many changes at once: some were not reported";

std::string last_error() { return os_error_text(static_cast<int>(::GetLastError())); }

ChangeKind classify(DWORD action) {
  switch (action) {
  case FILE_ACTION_ADDED:
    return ChangeKind::Create;
  case FILE_ACTION_REMOVED:
    return ChangeKind::Remove;
  case FILE_ACTION_MODIFIED:
    return ChangeKind::Modify;
  case FILE_ACTION_RENAMED_OLD_NAME:
  case FILE_ACTION_RENAMED_NEW_NAME:
    return ChangeKind::Rename;
  default:
    return ChangeKind::Other;
  }
}

// Watched roots are joined and compared as given, so a lexical test is exact here.
bool is_at_or_below(const fs::path &path, const fs::path &folder) {
  if (path == folder) {
    return true;
  }
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

} // namespace

struct Notifier::State {
  // One watched root: its folder open for listing, and the read in flight on it.
  struct Root {
    fs::path path;
    WatchMode mode = WatchMode::Recursive;
    fs::path only; // a single watched file's name, else empty
    HANDLE folder = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    OVERLAPPED overlapped{};
    alignas(DWORD) char buffer[kBufferSize];
    bool reading = false;

    ~Root() {
      if (folder != INVALID_HANDLE_VALUE) {
        if (reading) {
          // The buffer must not be written after it is gone: wait for the cancelled read.
          DWORD moved = 0;
          ::CancelIoEx(folder, &overlapped);
          ::GetOverlappedResult(folder, &overlapped, &moved, TRUE);
        }
        ::CloseHandle(folder);
      }
      if (event != nullptr) {
        ::CloseHandle(event);
      }
    }

    // Starts the next read; false (with the system's error) when the folder cannot be read.
    bool start_read() {
      overlapped = OVERLAPPED{};
      overlapped.hEvent = event;
      reading = ::ReadDirectoryChangesW(folder, buffer, kBufferSize, mode == WatchMode::Recursive,
                                        kFilter, nullptr, &overlapped, nullptr) != 0;
      return reading;
    }
  };

  NotifyHandler handler;
  HANDLE stop = nullptr;
  HANDLE wake = nullptr; // the set of roots changed: wait on the new set
  std::thread thread;

  std::mutex lock; // guards roots; never held while the handler runs
  std::map<fs::path, std::unique_ptr<Root>> roots;
  std::vector<std::unique_ptr<Root>> retired; // unwatched, closed by the thread between waits

  ~State() {
    roots.clear();
    retired.clear();
    for (HANDLE event : {stop, wake}) {
      if (event != nullptr) {
        ::CloseHandle(event);
      }
    }
  }

  // Reads the finished read of `root` into notifications and starts the next one.
  void collect(Root &root, std::vector<Notification> &out) {
    DWORD size = 0;
    const bool done = ::GetOverlappedResult(root.folder, &root.overlapped, &size, FALSE) != 0;
    root.reading = false;
    ::ResetEvent(root.event);
    if (!done) {
      out.push_back(fail("read changes in " + from_wide(root.path.native()) + ": " + last_error()));
      return; // the folder is gone or unreadable: its watch stays, silent
    }
    if (size == 0) {
      out.push_back(fail(std::string(kOverflow)));
    }
    for (DWORD at = 0; size > 0 && at < size;) {
      const auto *info = reinterpret_cast<const FILE_NOTIFY_INFORMATION *>(root.buffer + at);
      const fs::path name(std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t)));
      if (root.only.empty() || name == root.only) {
        out.push_back(FileEvent{classify(info->Action), {root.path / name}});
      }
      if (info->NextEntryOffset == 0) {
        break;
      }
      at += info->NextEntryOffset;
    }
    if (!root.start_read()) {
      out.push_back(fail("read changes in " + from_wide(root.path.native()) + ": " + last_error()));
    }
  }

  void run() {
    for (;;) {
      std::vector<HANDLE> waits{stop, wake};
      {
        std::lock_guard guard(lock);
        retired.clear();
        for (auto &[path, root] : roots) {
          // The system waits on at most 64 objects at once.
          if (root->reading && waits.size() < MAXIMUM_WAIT_OBJECTS) {
            waits.push_back(root->event);
          }
        }
      }
      const DWORD woke =
          ::WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, INFINITE);
      if (woke == WAIT_OBJECT_0) {
        return;
      }
      if (woke == WAIT_FAILED) {
        deliver({fail("wait for changes: " + last_error())});
        std::this_thread::sleep_for(std::chrono::seconds(1));
        continue;
      }
      std::vector<Notification> batch;
      {
        std::lock_guard guard(lock);
        retired.clear();
        // Roots watched and unwatched meanwhile are picked up on the next turn; a root that is
        // gone is not in the map any more.
        for (auto &[path, root] : roots) {
          if (root->reading && ::WaitForSingleObject(root->event, 0) == WAIT_OBJECT_0) {
            collect(*root, batch);
          }
        }
      }
      deliver(batch);
    }
  }

  void deliver(const std::vector<Notification> &batch) {
    for (const Notification &notification : batch) {
      handler(notification);
    }
  }
};

Result<std::unique_ptr<Notifier>> Notifier::create(NotifyHandler handler) {
  auto state = std::make_unique<State>();
  state->handler = std::move(handler);
  state->stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  state->wake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (state->stop == nullptr || state->wake == nullptr) {
    return fail(last_error());
  }
  try {
    state->thread = std::thread([raw = state.get()] { raw->run(); });
  } catch (const std::system_error &error) {
    return fail(os_error_text(error.code()));
  }
  return std::unique_ptr<Notifier>(new Notifier(std::move(state)));
}

Notifier::Notifier(std::unique_ptr<State> state) : state_(std::move(state)) {}

Notifier::~Notifier() {
  ::SetEvent(state_->stop);
  state_->thread.join();
}

Result<void> Notifier::watch(const fs::path &path, WatchMode mode) {
  std::lock_guard guard(state_->lock);
  if (const auto root = state_->roots.find(path); root != state_->roots.end()) {
    if (root->second->mode == mode) {
      return {};
    }
    return fail("already watched in the other mode");
  }
  const bool recursive = mode == WatchMode::Recursive;
  if (recursive) {
    for (const auto &[other, root] : state_->roots) {
      if (root->mode == WatchMode::Recursive &&
          (is_at_or_below(path, other) || is_at_or_below(other, path))) {
        return fail("overlaps the recursive watch of " + from_wide(other.native()));
      }
    }
  }
  auto root = std::make_unique<State::Root>();
  root->path = path;
  root->mode = mode;
  fs::path folder = path;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return fail(last_error());
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    if (recursive) {
      return fail(os_error_text(ERROR_DIRECTORY));
    }
    // A single file: its folder is read and only its own name is reported.
    folder = path.parent_path();
    root->only = path.filename();
  }
  root->folder = ::CreateFileW(
      folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (root->folder == INVALID_HANDLE_VALUE) {
    return fail(last_error());
  }
  root->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (root->event == nullptr || !root->start_read()) {
    return fail(last_error());
  }
  state_->roots.emplace(path, std::move(root));
  ::SetEvent(state_->wake);
  return {};
}

Result<void> Notifier::unwatch(const fs::path &path) {
  std::lock_guard guard(state_->lock);
  const auto root = state_->roots.find(path);
  if (root == state_->roots.end()) {
    return fail("not watched");
  }
  // The thread may be waiting on the root's event right now: the root is handed to it, and it
  // closes the root's handles once that wait is over.
  state_->retired.push_back(std::move(root->second));
  state_->roots.erase(root);
  ::SetEvent(state_->wake);
  return {};
}

} // namespace yut
