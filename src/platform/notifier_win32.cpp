// Change notifications on Windows: one overlapped ReadDirectoryChangesW per watched folder (the
// system follows sub-folders itself for a recursive watch), all waited for by one thread.
//
// A folder's handle follows the folder when it is moved, and a removed folder may linger while
// the handle is open. So the thread checks that each root's path still names the folder it has
// open; when it does not, the handle is dropped and the path is looked for again.
#include "platform/notifier.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <optional>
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

// How often a root that went away is looked for again.
constexpr DWORD kRearmMs = 250;
// How often the roots are checked when nothing else wakes the thread: a folder moved away is
// not reported by its own read, and a new folder at its path would go unwatched.
constexpr DWORD kCheckMs = 2000;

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

// A folder as the file system knows it, whatever its path.
struct FolderId {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
  bool operator==(const FolderId &) const = default;
};

std::optional<FolderId> id_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(handle, &info) == 0) {
    return std::nullopt;
  }
  return FolderId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// The folder `path` names now; none when it names nothing (or a folder pending deletion).
std::optional<FolderId> id_at(const fs::path &path) {
  const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  const auto id = id_of(handle);
  ::CloseHandle(handle);
  return id;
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
  // One watched root: its folder open for listing, and the read in flight on it. A root whose
  // folder went away has no handle until its path exists again.
  struct Root {
    fs::path path;
    WatchMode mode = WatchMode::Recursive;
    fs::path only; // a single watched file's name, else empty
    HANDLE folder = INVALID_HANDLE_VALUE;
    FolderId id; // of the folder open in `folder`
    HANDLE event = nullptr;
    OVERLAPPED overlapped{};
    alignas(DWORD) char buffer[kBufferSize];
    bool reading = false;

    ~Root() {
      close();
      if (event != nullptr) {
        ::CloseHandle(event);
      }
    }

    bool lost() const { return folder == INVALID_HANDLE_VALUE; }
    fs::path folder_path() const { return only.empty() ? path : path.parent_path(); }

    // Opens the folder `path` names (a single file's folder in non-recursive mode); 0 on
    // success, else the system's error.
    DWORD open() {
      const DWORD attributes = ::GetFileAttributesW(path.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ::GetLastError();
      }
      only.clear();
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if (mode == WatchMode::Recursive) {
          return ERROR_DIRECTORY;
        }
        // A single file: its folder is read and only its own name is reported.
        only = path.filename();
      }
      folder =
          ::CreateFileW(folder_path().c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
      if (folder == INVALID_HANDLE_VALUE) {
        return ::GetLastError();
      }
      const auto opened = id_of(folder);
      if (!opened) {
        const DWORD code = ::GetLastError();
        close();
        return code;
      }
      id = *opened;
      return 0;
    }

    void close() {
      if (folder == INVALID_HANDLE_VALUE) {
        return;
      }
      if (reading) {
        // The buffer must not be written after it is gone: wait for the cancelled read.
        DWORD moved = 0;
        ::CancelIoEx(folder, &overlapped);
        ::GetOverlappedResult(folder, &overlapped, &moved, TRUE);
        reading = false;
      }
      ::CloseHandle(folder);
      folder = INVALID_HANDLE_VALUE;
      if (event != nullptr) {
        ::ResetEvent(event);
      }
    }

    // Whether the root's path still names the folder open in `folder`. A removed folder can
    // linger, pending deletion, until its last handle is closed, and block a new one there.
    bool in_place() const {
      FILE_STANDARD_INFO info;
      if (::GetFileInformationByHandleEx(folder, FileStandardInfo, &info, sizeof info) != 0 &&
          info.DeletePending) {
        return false;
      }
      return id_at(folder_path()) == id;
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

  // Drops the handle of a root whose path no longer names its folder and keeps the root for
  // rearm(). The path's entries are gone from where the path points, so the path is reported
  // removed.
  static void lose(Root &root, std::vector<Notification> &out) {
    root.close();
    out.push_back(FileEvent{ChangeKind::Remove, {root.path}});
  }

  // Reads the finished read of `root` into notifications and starts the next one.
  void collect(Root &root, std::vector<Notification> &out) {
    DWORD size = 0;
    const bool done = ::GetOverlappedResult(root.folder, &root.overlapped, &size, FALSE) != 0;
    const std::string error = done ? std::string() : last_error();
    root.reading = false;
    ::ResetEvent(root.event);
    // A removed folder's read fails (its deletion pending); a moved one's changes are not the
    // path's any more. Either way what was read is covered by the root's removal.
    if (!root.in_place()) {
      lose(root, out);
      return;
    }
    if (!done) {
      out.push_back(fail("read changes in " + from_wide(root.path.native()) + ": " + error));
      return; // the folder is unreadable: its watch stays, silent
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

  // Watches again every lost root whose path exists now. What it holds by then is reported as
  // created: files written right after it came back may predate the new read.
  void rearm(std::vector<Notification> &out) {
    for (auto &[path, root] : roots) {
      if (!root->lost() || root->open() != 0) {
        continue;
      }
      if (!root->start_read()) {
        out.push_back(fail("read changes in " + from_wide(path.native()) + ": " + last_error()));
        continue;
      }
      std::error_code error;
      if (!root->only.empty()) {
        out.push_back(FileEvent{ChangeKind::Create, {path}});
      } else if (root->mode == WatchMode::Recursive) {
        // Links are not followed, as the system's own recursive read does not follow them.
        for (fs::recursive_directory_iterator entry(path, error), end; !error && entry != end;
             entry.increment(error)) {
          out.push_back(FileEvent{ChangeKind::Create, {entry->path()}});
        }
      } else {
        for (fs::directory_iterator entry(path, error), end; !error && entry != end;
             entry.increment(error)) {
          out.push_back(FileEvent{ChangeKind::Create, {entry->path()}});
        }
      }
    }
  }

  void run() {
    for (;;) {
      std::vector<HANDLE> waits{stop, wake};
      std::vector<Notification> found;
      DWORD limit = INFINITE;
      {
        std::lock_guard guard(lock);
        retired.clear();
        rearm(found);
        for (auto &[path, root] : roots) {
          if (root->lost()) {
            limit = kRearmMs;
          } else if (limit == INFINITE) {
            limit = kCheckMs;
          }
          // The system waits on at most 64 objects at once.
          if (root->reading && waits.size() < MAXIMUM_WAIT_OBJECTS) {
            waits.push_back(root->event);
          }
        }
      }
      deliver(found);
      const DWORD woke =
          ::WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, limit);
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
        // Roots watched meanwhile are picked up on the next turn; a root unwatched meanwhile is
        // not in the map any more. A root whose folder went away waits for rearm().
        for (auto &[path, root] : roots) {
          if (root->lost()) {
            continue;
          }
          if (root->reading && ::WaitForSingleObject(root->event, 0) == WAIT_OBJECT_0) {
            collect(*root, batch);
          } else if (!root->in_place()) {
            lose(*root, batch);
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
  if (const DWORD code = root->open(); code != 0) {
    return fail(os_error_text(static_cast<int>(code)));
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
