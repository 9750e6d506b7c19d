// File-change notifications for folders, delivered on a thread of the notifier's own.
//
// A recursive watch covers a folder and every sub-folder, including the ones created (or moved
// in) later; entries found in such a new sub-folder are reported as created, so a file written
// right after its folder is not lost. A non-recursive watch covers the entries of one folder.
// Symbolic links below a watched folder are not followed. Event paths are the watched folder's
// path as given joined with the changed entry's relative name.
//
// A watched path that is removed or moved away stays watched: once a folder (or, for a
// non-recursive watch, an entry) exists there again, the watch resumes, and the entries found
// then are reported as created.
#pragma once
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "result.h"

namespace yut {

enum class ChangeKind {
  Access, // the entry was read, or closed after a write (its content change is reported apart)
  Create,
  Modify, // content or metadata
  Remove,
  Rename, // moved away from or into a watched folder
  Other,
};

struct FileEvent {
  ChangeKind kind = ChangeKind::Other;
  std::vector<std::filesystem::path> paths;
};

// One notification: an event, or the text of an error the notifier met while watching.
using Notification = std::expected<FileEvent, std::string>;
using NotifyHandler = std::function<void(const Notification &)>;

enum class WatchMode { Recursive, NonRecursive };

class Notifier {
public:
  // Starts the notifier's thread, which calls `handler` for every notification, one at a time.
  static Result<std::unique_ptr<Notifier>> create(NotifyHandler handler);

  // Stops the thread (waiting for a handler call in progress) and drops every watch.
  ~Notifier();
  Notifier(const Notifier &) = delete;
  Notifier &operator=(const Notifier &) = delete;

  // Watches `path` (a folder; in non-recursive mode a single file works too). Watching a path
  // again in the mode it has is a no-op; another mode, or a recursive watch nested in another,
  // is an error.
  Result<void> watch(const std::filesystem::path &path, WatchMode mode);
  // Ends the watch started for exactly `path`. Error when it is not watched.
  Result<void> unwatch(const std::filesystem::path &path);

  struct State;

private:
  explicit Notifier(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

} // namespace yut
