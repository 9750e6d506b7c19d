#include "support/test_os.h"
#include "watch.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "log.h"
#include "names.h"
#include "platform/notifier.h"
#include "platform/os_error.h"
#include "support/fake_host.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace yut {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::ElementsAre;
using testing::HasSubstr;

// The event name every emission test counts on the fake host.
constexpr auto kChanged = "yut://changed";
// Long enough for a notification and the quiet period to pass when nothing should come.
constexpr milliseconds kNothingComes{900};

// Truncates, or creates the file when absent. The stream closes at the end of the function, so the
// text is written before it returns.
void write_file(const fs::path &file, const std::string &text = "x") {
  std::ofstream out(file, std::ios::trunc);
  out << text;
}

// ---- Path rules ----

TEST(WatchPaths, ComparesComponentByComponent) {
  struct Case {
    const char *a;
    const char *b;
    bool same;
  };
  // Equality is by component: repeated and trailing slashes do not count, but case, a "."
  // component, an extra suffix and a missing leading slash do.
  const Case cases[] = {
      {"/data/credentials.json", "/data/credentials.json", true},
      {"/data//credentials.json", "/data/credentials.json", true},
      {"/data/setup/", "/data/setup", true},
      {"/data/Credentials.json", "/data/credentials.json", false},
      {"/data/credentials.json.tmp", "/data/credentials.json", false},
      {"data/credentials.json", "/data/credentials.json", false},
      {"/data/./credentials.json", "/data/credentials.json", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(same_path(c.a, c.b), c.same) << c.a << " vs " << c.b;
    EXPECT_EQ(compare_paths(c.a, c.b) == 0, c.same) << c.a << " vs " << c.b;
  }
  // A path sorts before any path it is a prefix of, and otherwise by the first differing
  // component, so "/b" comes after "/a/b".
  EXPECT_LT(compare_paths("/a", "/a/b"), 0);
  EXPECT_GT(compare_paths("/b", "/a/b"), 0);
}

TEST(WatchPaths, TellsWhatLiesWithinAFolder) {
  struct Case {
    const char *path;
    const char *folder;
    bool within;
  };
  // A folder contains itself and everything under it, with or without a trailing slash.
  // "/data/setupx" shares the characters but not the component, so it is outside, and case counts.
  const Case cases[] = {
      {"/data/setup", "/data/setup", true},
      {"/data/setup/", "/data/setup", true},
      {"/data/setup/a/b/c.json", "/data/setup/", true},
      {"/data/setupx", "/data/setup", false},
      {"/data/setupx/a.json", "/data/setup", false},
      {"/data", "/data/setup", false},
      {"/data/Setup/a.json", "/data/setup", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(path_within(c.path, c.folder), c.within) << c.path << " in " << c.folder;
  }
}

TEST(WatchPaths, ReportsOnlyTheWatchedFiles) {
  // For "/data" the targets are credentials.json, recents.json and the setup folder with
  // everything under it. Other data files, logs included, are not targets.
  const WatchTargets targets = watch_targets("/data");
  const PathSet files{"/home/u/.agent/config.toml"};
  struct Case {
    std::vector<fs::path> paths;
    bool reported;
  };
  // An event with several paths is reported when any one of them is, and an event with no paths
  // never is. Registered files match regardless of doubled slashes.
  const Case cases[] = {
      {{"/data/credentials.json"}, true},
      {{"/data/recents.json"}, true},
      {{"/data/setup"}, true},
      {{"/data/setup/agents/x/plan.json"}, true},
      {{"/home/u/.agent/config.toml"}, true},
      {{"/home/u/.agent//config.toml"}, true},
      {{"/data/logs/desktop.log"}, false},
      {{"/data/overview.json"}, false},
      {{"/data/CREDENTIALS.json"}, false},
      {{"/data/setup.json"}, false},
      {{"/home/u/.agent/other.toml"}, false},
      {{}, false},
      {{"/data/logs/desktop.log", "/data/recents.json"}, true},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(is_reported_change(c.paths, targets, files), c.reported)
        << (c.paths.empty() ? "(none)" : c.paths.back().string());
  }
}

TEST(WatchPaths, KeepsOnlyAbsolutePaths) {
  // The last three cover an embedded NUL (the four-byte string keeps it), a double-slash network
  // form and the root.
  const std::vector<std::string> given{"/home/u/.agent/config.toml",
                                       "relative/config.toml",
                                       "",
                                       "./config.toml",
                                       "~/config.toml",
                                       "C:\\Users\\u\\config.toml",
                                       std::string("/a\0b", 4),
                                       "//server/share/config.toml",
                                       "/"};
  // The system's own rule decides (path_forms_test.cpp has both); only the order and the
  // dropping are checked here.
  if (yut::test::paths_are_bytes()) {
    // On byte paths only strings starting with "/" survive, in the given order. The string with an
    // embedded NUL is dropped although it starts with "/".
    EXPECT_THAT(keep_absolute_paths(given),
                ElementsAre("/home/u/.agent/config.toml", "//server/share/config.toml", "/"));
  } else { // Windows path forms
    EXPECT_THAT(keep_absolute_paths(given),
                ElementsAre("C:\\Users\\u\\config.toml", "//server/share/config.toml"));
  }
}

TEST(WatchPaths, NormalisesThroughTheCanonicalParent) {
  if (!yut::test::can_make_symlinks())
    GTEST_SKIP() << "no symbolic links here";
  TempDir dir;
  fs::create_directories(dir.path() / "real");
  fs::create_directory_symlink(dir.path() / "real", dir.path() / "link");
  struct Case {
    fs::path given;
    fs::path expected;
  };
  // Resolution canonicalises the deepest folder that exists and appends the rest, so a missing
  // "new/deeper" under the link still resolves to "real". Once a ".." follows a missing folder,
  // the path is left as given, as are "link/.." and the root.
  const Case cases[] = {
      {dir.path() / "link" / "config.toml", dir.path() / "real" / "config.toml"},
      {dir.path() / "link" / ".." / "link" / "a.json", dir.path() / "real" / "a.json"},
      {dir.path() / "missing" / "config.toml", dir.path() / "missing" / "config.toml"},
      // Folders not made yet resolve through the nearest one that exists.
      {dir.path() / "link" / "new" / "deeper" / "config.toml",
       dir.path() / "real" / "new" / "deeper" / "config.toml"},
      {dir.path() / "link" / "new" / ".." / "a.json",
       dir.path() / "link" / "new" / ".." / "a.json"},
      {"/", "/"},
      {dir.path() / "link" / "..", dir.path() / "link" / ".."},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(normalise_path(c.given), c.expected) << c.given;
  }
  // parent_folder ignores a trailing slash, and the root has no parent.
  EXPECT_EQ(parent_folder("/a/b/"), fs::path("/a"));
  EXPECT_EQ(parent_folder("/"), std::nullopt);
}

TEST(WatchFocus, RefreshesAtMostOnceInThreeWholeSeconds) {
  // One hour past the clock's zero, so subtracting up to ten seconds stays valid.
  const auto t0 = std::chrono::steady_clock::time_point{} + 1h;
  struct Case {
    std::optional<milliseconds> last_ago;
    bool due;
  };
  // Due when there was no earlier refresh or at least 3000 ms have passed; 2999 ms is still too
  // soon.
  const Case cases[] = {
      {std::nullopt, true}, {0ms, false},   {2500ms, false},
      {2999ms, false},      {3000ms, true}, {10000ms, true},
  };
  for (const auto &c : cases) {
    const auto last = c.last_ago ? std::optional(t0 - *c.last_ago) : std::nullopt;
    EXPECT_EQ(focus_refresh_due(last, t0), c.due)
        << (c.last_ago ? std::to_string(c.last_ago->count()) : "none");
  }
}

// ---- The change emitter ----

// Signals arrive at given moments of a virtual clock; each wait advances it.
class ScriptedSource : public ChangeSource {
public:
  // `arrivals` are the virtual milliseconds of each signal, in order. After the last one,
  // `closing` is returned once the clock can reach `closed_at`.
  ScriptedSource(std::vector<int> arrivals, int closed_at, Wake closing)
      : arrivals_(std::move(arrivals)), closed_at_(closed_at), closing_(closing) {}

  // Returns the next arrival if it falls within the limit, moving the clock to it; max keeps the
  // clock from going back when signals are queued at the same moment. With nothing due, it
  // advances by the whole limit and reports Quiet. At now 0 with limit 300 and the next signal at
  // 500, it returns Quiet at 300. Without a limit, one of the first two branches always returns,
  // so the limit is only read when set.
  Wake wait(std::optional<milliseconds> limit) override {
    const auto within = [&](int at) { return !limit || at <= now + limit->count(); };
    if (next_ < arrivals_.size() && within(arrivals_[next_])) {
      now = std::max(now, arrivals_[next_++]);
      return Wake::Signal;
    }
    if (next_ == arrivals_.size() && within(closed_at_)) {
      now = std::max(now, closed_at_);
      return closing_;
    }
    now += static_cast<int>(limit->count());
    return Wake::Quiet;
  }

  // Public so the emit callback can record the virtual moment of each emit.
  int now = 0;

private:
  std::vector<int> arrivals_;
  std::size_t next_ = 0;
  int closed_at_;
  Wake closing_;
};

TEST(WatchEmitter, FoldsBurstsAfterAQuietPeriod) {
  struct Case {
    const char *name;
    std::vector<int> arrivals;
    int closed_at;
    std::vector<int> emits;
    Wake closing = Wake::Closed;
  };
  // The expected times imply a 300 ms quiet period. For signals at 0 and 500, the first quiet wait
  // ends at 300 with an emit and the second at 800. Ten signals 100 ms apart emit once, 300 ms
  // after the last one at 900. Closing during the quiet period emits the pending change at once,
  // while Stopped at 600 drops the one from 500.
  const Case cases[] = {
      {"ten signals 100 ms apart", {0, 100, 200, 300, 400, 500, 600, 700, 800, 900}, 5000, {1200}},
      {"two signals 500 ms apart", {0, 500}, 5000, {300, 800}},
      {"a burst that never pauses", {0, 250, 500, 750, 1000, 1250}, 5000, {1550}},
      {"senders gone during the quiet period", {0}, 100, {100}},
      {"senders gone with no signal", {}, 50, {}},
      {"signals queued together", {0, 0, 0}, 5000, {300}},
      {"stopped during the quiet period", {0, 500}, 600, {300}, Wake::Stopped},
  };
  for (const auto &c : cases) {
    ScriptedSource source(c.arrivals, c.closed_at, c.closing);
    std::vector<int> emits;
    emit_changes(source, kQuietPeriod, [&] { emits.push_back(source.now); });
    EXPECT_EQ(emits, c.emits) << c.name;
  }
}

TEST(WatchEmitter, ChannelDeliversQueuedSignalsBeforeClosing) {
  // change_channel returns a connected sender and receiver. A sender can be copied, as `second`
  // shows.
  auto [sender, receiver] = change_channel();
  EXPECT_EQ(receiver.wait(10ms), Wake::Quiet);
  {
    ChangeSender second = sender;
    second.send();
    sender.send();
    // Both senders are now gone: `second` at the closing brace, `sender` by this assignment.
    sender = ChangeSender();
  }
  // Each send arrives as its own Signal, and Closed comes only after both are taken. The unlimited
  // waits return at once because signals or the close are already queued.
  EXPECT_EQ(receiver.wait(std::nullopt), Wake::Signal);
  EXPECT_EQ(receiver.wait(10ms), Wake::Signal);
  EXPECT_EQ(receiver.wait(std::nullopt), Wake::Closed);
}

TEST(WatchEmitter, EmitsChangedToEveryWindowAndLogsFailures) {
  LogCapture log;
  FakeHost host;
  auto [sender, receiver] = change_channel();
  // The receiver moves into the emitter thread, and the host is passed by reference. The host
  // outlives the thread, which is joined below.
  std::thread emitter(run_change_emitter, std::move(receiver), std::ref(host));

  // The failed emit is still recorded by the host, which is why two emissions are listed; the
  // failure is also logged under watch.emit.
  host.fail_emits("window went away");
  sender.send();
  ASSERT_TRUE(host.wait_for(1, kChanged));
  host.fail_emits(std::nullopt);
  sender.send();
  ASSERT_TRUE(host.wait_for(2, kChanged));
  // Dropping the last sender closes the channel, so run_change_emitter returns and the join can
  // finish.
  sender = ChangeSender();
  emitter.join();

  const auto emitted = host.emissions(kChanged);
  ASSERT_EQ(emitted.size(), 2u);
  // No window is named and the payload is null, which is how every window gets the event.
  EXPECT_EQ(emitted[1].window, std::nullopt);
  EXPECT_TRUE(emitted[1].payload.is_null());
  const auto failures = log.records("watch.emit");
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0]["result"], "fail");
  EXPECT_EQ(failures[0]["detail"], nlohmann::json({{"error", "window went away"}}));
}

// ---- The watch handler ----

TEST(WatchHandler, SignalsOnlyForReportedChanges) {
  auto [sender, receiver] = change_channel();
  // The handler holds a sender, the data folder's targets and the registered set behind a shared
  // pointer, so files added to `registered` afterwards are seen.
  WatchHandler handler{sender, watch_targets("/data"), std::make_shared<SharedRegistered>()};
  handler.registered->value.files.insert("/etc/agent/config.toml");
  struct Case {
    ChangeKind kind;
    std::vector<fs::path> paths;
    bool signals;
  };
  // Every kind except Access can signal, and a rename signals when either of its paths is a
  // target.
  const Case cases[] = {
      {ChangeKind::Modify, {"/data/credentials.json"}, true},
      {ChangeKind::Create, {"/data/setup/a/b.json"}, true},
      {ChangeKind::Remove, {"/data/recents.json"}, true},
      {ChangeKind::Rename, {"/data/x.tmp", "/data/credentials.json"}, true},
      {ChangeKind::Other, {"/etc/agent/config.toml"}, true},
      {ChangeKind::Access, {"/data/credentials.json"}, false},
      {ChangeKind::Modify, {"/etc/agent/other.toml"}, false},
      {ChangeKind::Modify, {"/data/logs/desktop.log"}, false},
  };
  for (const auto &c : cases) {
    handle_watch_event(handler, FileEvent{c.kind, c.paths});
    EXPECT_EQ(receiver.wait(0ms) == Wake::Signal, c.signals) << c.paths.back();
    EXPECT_EQ(receiver.wait(0ms), Wake::Quiet) << "one signal per event";
  }
}

TEST(WatchHandler, LogsNotifierErrorsWithoutSignalling) {
  LogCapture log;
  auto [sender, receiver] = change_channel();
  WatchHandler handler{sender, watch_targets("/data"), std::make_shared<SharedRegistered>()};
  // A notifier error arrives as an unexpected string instead of an event. It is logged under
  // watch.event with result fail.
  handle_watch_event(handler, std::unexpected<std::string>("queue overflowed"));
  EXPECT_EQ(receiver.wait(0ms), Wake::Quiet);
  const auto records = log.records("watch.event");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["result"], "fail");
  EXPECT_EQ(records[0]["detail"], nlohmann::json({{"error", "queue overflowed"}}));
}

// ---- The notifier ----

// Collects the paths of the notifier's events; a test waits for one to show up.
class Collector {
public:
  // The lambda keeps `this`, so the collector must outlive the notifier; each test declares it
  // first, so it is destroyed last. Access events are left out, errors are kept apart, and every
  // notification wakes the waiters.
  NotifyHandler handler() {
    return [this](const Notification &notification) {
      std::lock_guard guard(lock_);
      if (notification) {
        for (const auto &path : notification->paths) {
          if (notification->kind != ChangeKind::Access) {
            paths_.push_back(path);
          }
        }
      } else {
        errors_.push_back(notification.error());
      }
      wake_.notify_all();
    };
  }
  // The predicate searches all paths seen so far, so an event that came before the wait began
  // still counts. A false result means the timeout passed.
  bool wait_for(const fs::path &path, milliseconds timeout = 5s) {
    std::unique_lock guard(lock_);
    return wake_.wait_for(guard, timeout,
                          [&] { return std::ranges::find(paths_, path) != paths_.end(); });
  }
  std::vector<std::string> errors() {
    std::lock_guard guard(lock_);
    return errors_;
  }

private:
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<fs::path> paths_;
  std::vector<std::string> errors_;
};

TEST(WatchNotifier, RecursiveWatchFollowsNewSubFolders) {
  if (yut::test::under_wine())
    GTEST_SKIP() << "Wine reports no changes below the top folder of a recursive watch";
  TempDir dir;
  fs::create_directories(dir.path() / "old" / "deep");
  Collector collector;
  auto notifier = Notifier::create(collector.handler());
  ASSERT_TRUE(notifier) << notifier.error();
  // Recursive mode must report files at any depth, both in folders that exist now and in ones made
  // later. Each step waits for its own path, and errors() must stay empty at the end.
  ASSERT_TRUE((*notifier)->watch(dir.path(), WatchMode::Recursive));

  write_file(dir.path() / "old" / "deep" / "a.json");
  EXPECT_TRUE(collector.wait_for(dir.path() / "old" / "deep" / "a.json"));

  // A folder tree made at once: its files may exist before its watch does.
  fs::create_directories(dir.path() / "new" / "x" / "y");
  write_file(dir.path() / "new" / "x" / "y" / "b.json");
  EXPECT_TRUE(collector.wait_for(dir.path() / "new" / "x" / "y" / "b.json"));
  write_file(dir.path() / "new" / "x" / "y" / "c.json");
  EXPECT_TRUE(collector.wait_for(dir.path() / "new" / "x" / "y" / "c.json"));

  // A folder moved within the tree is followed at its new place.
  fs::rename(dir.path() / "old", dir.path() / "moved");
  write_file(dir.path() / "moved" / "deep" / "d.json");
  EXPECT_TRUE(collector.wait_for(dir.path() / "moved" / "deep" / "d.json"));
  EXPECT_TRUE(collector.errors().empty());
}

TEST(WatchNotifier, NonRecursiveWatchSeesOneFolderUntilUnwatched) {
  TempDir dir;
  fs::create_directories(dir.path() / "sub");
  Collector collector;
  auto notifier = Notifier::create(collector.handler());
  ASSERT_TRUE(notifier) << notifier.error();
  // A folder can be watched again in the same mode but not switched to recursive. Only its direct
  // children are reported, and unwatching it a second time fails.
  ASSERT_TRUE((*notifier)->watch(dir.path(), WatchMode::NonRecursive));
  EXPECT_TRUE((*notifier)->watch(dir.path(), WatchMode::NonRecursive)) << "again is a no-op";
  EXPECT_FALSE((*notifier)->watch(dir.path(), WatchMode::Recursive));

  write_file(dir.path() / "sub" / "inner.json");
  write_file(dir.path() / "top.json");
  EXPECT_TRUE(collector.wait_for(dir.path() / "top.json"));
  // The shorter timeouts in this test are waits expected to run out.
  EXPECT_FALSE(collector.wait_for(dir.path() / "sub" / "inner.json", 200ms));

  ASSERT_TRUE((*notifier)->unwatch(dir.path()));
  EXPECT_FALSE((*notifier)->unwatch(dir.path()));
  write_file(dir.path() / "after.json");
  EXPECT_FALSE(collector.wait_for(dir.path() / "after.json", 300ms));
}

TEST(WatchNotifier, WatchesAFolderAgainOnceItIsBackAfterARemoval) {
  if (yut::test::under_wine())
    GTEST_SKIP() << "Wine keeps a removed folder, pending deletion, while a handle to it is open, "
                    "and its path still opens as that folder";
  TempDir dir;
  const fs::path tree = dir.path() / "tree";
  const fs::path flat = dir.path() / "flat";
  fs::create_directories(tree / "sub");
  fs::create_directories(flat);
  Collector collector;
  auto notifier = Notifier::create(collector.handler());
  ASSERT_TRUE(notifier) << notifier.error();
  ASSERT_TRUE((*notifier)->watch(tree, WatchMode::Recursive));
  ASSERT_TRUE((*notifier)->watch(flat, WatchMode::NonRecursive));

  // Removing the recursive root is reported at the tree's own path. Both folders are then made
  // again, and they and their new sub-folders are watched without another call to watch.
  fs::remove_all(tree);
  fs::remove_all(flat);
  EXPECT_TRUE(collector.wait_for(tree));
  fs::create_directories(tree / "new" / "deep");
  write_file(tree / "new" / "deep" / "a.json");
  EXPECT_TRUE(collector.wait_for(tree / "new" / "deep" / "a.json"));
  write_file(tree / "new" / "deep" / "b.json");
  EXPECT_TRUE(collector.wait_for(tree / "new" / "deep" / "b.json")) << "sub-folders watched again";
  fs::create_directories(flat);
  write_file(flat / "c.json");
  EXPECT_TRUE(collector.wait_for(flat / "c.json"));
  EXPECT_TRUE(collector.errors().empty());
}

TEST(WatchNotifier, WatchesAFolderAgainOnceItIsBackAfterAMove) {
  TempDir dir;
  const fs::path tree = dir.path() / "tree";
  fs::create_directories(tree);
  Collector collector;
  auto notifier = Notifier::create(collector.handler());
  ASSERT_TRUE(notifier) << notifier.error();
  ASSERT_TRUE((*notifier)->watch(tree, WatchMode::Recursive));

  // Moved away, the folder is no longer what the path names: its changes are not reported as
  // the path's, and a new folder there is watched.
  fs::rename(tree, dir.path() / "away");
  write_file(dir.path() / "away" / "d.json");
  EXPECT_FALSE(collector.wait_for(tree / "d.json", 300ms));
  fs::create_directories(tree);
  write_file(tree / "e.json");
  EXPECT_TRUE(collector.wait_for(tree / "e.json"));
  EXPECT_TRUE(collector.errors().empty());
}

TEST(WatchNotifier, FailsForAMissingFolder) {
  TempDir dir;
  Collector collector;
  auto notifier = Notifier::create(collector.handler());
  ASSERT_TRUE(notifier) << notifier.error();
  const auto watched = (*notifier)->watch(dir.path() / "missing", WatchMode::NonRecursive);
  ASSERT_FALSE(watched);
  // The error is the system's message for code 2, as os_error_text builds it.
  EXPECT_EQ(watched.error(), yut::os_error_text(2));
}

// ---- Watching end to end ----

class WatchTest : public testing::Test {
protected:
  void SetUp() override {
    // start_watch makes and resolves the data folder under the temporary folder; home() is the
    // resolved path the tests write into.
    auto started = start_watch(host, dir.path() / "data");
    ASSERT_TRUE(started) << started.error();
    watch = std::move(*started);
    home = watch->home();
  }

  // Waits for exactly `count` "yut://changed" events, then for the quiet that must follow.
  void expect_changed(std::size_t count) {
    // Counts are cumulative over a test. expect_changed(3) waits for the third emission and then
    // waits out kNothingComes without a fourth, while expect_changed(0) only waits out the quiet.
    EXPECT_TRUE(host.wait_for(count, kChanged)) << "fewer than " << count;
    EXPECT_FALSE(host.wait_for(count + 1, kChanged, kNothingComes)) << "more than " << count;
  }

  TempDir dir;
  TempDir outside;
  LogCapture log;
  FakeHost host; // outlives the watch
  // Members are destroyed in reverse order, so `watch` goes first while the host and log capture
  // it uses still exist. `outside` holds files that lie beyond the data folder.
  std::unique_ptr<Watch> watch;
  fs::path home;
};

TEST(WatchStart, CreatesResolvesAndLogsTheDataFolder) {
  if (!yut::test::can_make_symlinks())
    GTEST_SKIP() << "no symbolic links here";
  TempDir dir;
  LogCapture log;
  FakeHost host;
  fs::create_directories(dir.path() / "real");
  fs::create_directory_symlink(dir.path() / "real", dir.path() / "link");
  // Neither "nested" nor "data" exists, and the path runs through a link. The folders are made
  // under "real", and home() returns the canonical path, logged once as watch.start.
  auto started = start_watch(host, dir.path() / "link" / "nested" / "data");
  ASSERT_TRUE(started) << started.error();
  EXPECT_TRUE(fs::is_directory(dir.path() / "real" / "nested" / "data"));
  const fs::path canonical = dir.path() / "real" / "nested" / "data";
  EXPECT_EQ((*started)->home(), canonical);
  const auto records = log.records("watch.start");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["result"], "ok");
  EXPECT_EQ(records[0]["detail"], nlohmann::json({{"home", canonical.string()}}));
}

TEST(WatchStart, FailsWhenTheDataFolderCannotBeCreated) {
  TempDir dir;
  LogCapture log;
  FakeHost host;
  write_file(dir.path() / "file");
  // A file stands where the parent folder should be, so the data folder cannot be made.
  auto started = start_watch(host, dir.path() / "file" / "data");
  ASSERT_FALSE(started);
  EXPECT_THAT(started.error(), HasSubstr("create " + (dir.path() / "file" / "data").string()));
  EXPECT_TRUE(log.records("watch.start").empty());
}

TEST(WatchStart, EmitterFailureIsFatal) {
  // EXPECT_EXIT runs the call in a child process and expects exit code 101 with output matching
  // this pattern.
  EXPECT_EXIT(emitter_thread_failed("Resource temporarily unavailable (os error 11)"),
              testing::ExitedWithCode(101), "change emitter thread: Resource temporarily");
}

TEST_F(WatchTest, ReportsTheDataFolderTargets) {
  // Each of the three targets gives one event: the credentials file, a file deep under setup, and
  // recents.
  write_file(home / "credentials.json");
  expect_changed(1);
  fs::create_directories(home / "setup" / "agent" / "step");
  write_file(home / "setup" / "agent" / "step" / "plan.json");
  expect_changed(2);
  write_file(home / "recents.json");
  expect_changed(3);
  const auto emitted = host.emissions(kChanged);
  EXPECT_EQ(emitted[0].window, std::nullopt);
  EXPECT_TRUE(emitted[0].payload.is_null());
}

TEST_F(WatchTest, IgnoresOtherFilesOfTheDataFolder) {
  fs::create_directories(home / "logs");
  write_file(home / "logs" / "desktop.log");
  write_file(home / "overview.json");
  write_file(home / "Credentials.json");
  write_file(home / "setup.json");
  // Log files, other JSON files, a name differing only in case, and setup.json beside the setup
  // folder all stay silent.
  expect_changed(0);
}

TEST_F(WatchTest, FoldsABurstIntoOneEvent) {
  // Ten writes 20 ms apart never leave a quiet period, so they fold into one event.
  for (int i = 0; i < 10; ++i) {
    write_file(home / "credentials.json", std::to_string(i));
    std::this_thread::sleep_for(20ms);
  }
  expect_changed(1);
}

// The next run of the companion program makes the data folder again after it was removed.
TEST_F(WatchTest, WatchesTheDataFolderAgainOnceItIsMadeAgain) {
  write_file(home / "credentials.json");
  expect_changed(1);
  fs::remove_all(home);
  expect_changed(2); // the credentials went with it
  // The folder made again is watched without any call, so its targets report as before while other
  // files in it still do not.
  fs::create_directories(home / "app");
  write_file(home / "credentials.json");
  expect_changed(3);
  fs::create_directories(home / "setup" / "agent");
  write_file(home / "setup" / "agent" / "plan.json");
  expect_changed(4);
  write_file(home / "logs.txt");
  expect_changed(4);
}

TEST_F(WatchTest, RegisteredFileOutsideTheDataFolder) {
  fs::create_directories(outside.path() / "agent");
  const fs::path config = outside.path() / "agent" / "config.toml";
  // The relative path is dropped. The absolute one is registered with its folder, which gets its
  // own watch since it lies outside the data folder.
  ASSERT_TRUE(watch_paths(watch.get(), {config.string(), "relative/config.toml"}));

  const Registered registered = watch->registered();
  EXPECT_THAT(registered.files, ElementsAre(config));
  EXPECT_THAT(registered.folders, ElementsAre(outside.path() / "agent"));

  // Only the registered file counts; a sibling in the same watched folder stays silent.
  write_file(outside.path() / "agent" / "other.toml");
  expect_changed(0);
  write_file(config);
  expect_changed(1);
}

TEST_F(WatchTest, ReRegistersOnlyWhenTheSetChanges) {
  fs::create_directories(outside.path() / "a");
  fs::create_directories(outside.path() / "b");
  const std::string first = (outside.path() / "a" / "one.json").string();
  const std::string second = (outside.path() / "b" / "two.json").string();
  ASSERT_TRUE(watch_paths(watch.get(), {first}));
  // The same set, written differently, changes nothing.
  ASSERT_TRUE(watch_paths(watch.get(), {first, outside.path().string() + "/a/./one.json"}));
  EXPECT_THAT(watch->registered().files, ElementsAre(first));

  // A new list that keeps folder "a": it is unwatched and watched again, not lost.
  ASSERT_TRUE(watch_paths(watch.get(), {second, first}));
  // Both folders are listed after the change, and writes in each still report below.
  EXPECT_THAT(watch->registered().folders, ElementsAre(outside.path() / "a", outside.path() / "b"));
  write_file(first);
  expect_changed(1);
  write_file(second);
  expect_changed(2);

  // An empty list unwatches every outside folder.
  ASSERT_TRUE(watch_paths(watch.get(), {}));
  EXPECT_TRUE(watch->registered().files.empty());
  EXPECT_TRUE(watch->registered().folders.empty());
  write_file(first);
  // The count stays at 2, since the outside folder is no longer watched.
  expect_changed(2);
}

TEST_F(WatchTest, MissingFolderIsLoggedAndRetriedOnceItExists) {
  const fs::path folder = outside.path() / "later";
  // The ".." passes through the "later" folder, which does not exist yet.
  const std::string file = (folder / ".." / "later" / "config.json").string();
  // POSIX follows ".." only through a folder that exists, so the path stays as given while its
  // folder is missing; Windows drops ".." by the name alone.
  const fs::path as_given = yut::test::paths_are_bytes() ? fs::path(file) : folder / "config.json";
  // The call still succeeds and no folder is registered. The failure is logged under
  // watch.register with the folder and the system's message.
  ASSERT_TRUE(watch_paths(watch.get(), {file}));
  EXPECT_THAT(watch->registered().files, ElementsAre(as_given));
  EXPECT_TRUE(watch->registered().folders.empty());
  const auto records = log.records("watch.register");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["result"], "fail");
  EXPECT_EQ(records[0]["detail"]["directory"], as_given.parent_path().string());
  EXPECT_EQ(records[0]["detail"]["error"], yut::os_error_text(2));

  fs::create_directories(folder);
  // The same input again: now that the folder exists, the path normalises with its ".." resolved.
  // The set therefore differs and is registered.
  ASSERT_TRUE(watch_paths(watch.get(), {file}));
  EXPECT_THAT(watch->registered().files, ElementsAre(folder / "config.json"));
  EXPECT_THAT(watch->registered().folders, ElementsAre(folder));
  write_file(folder / "config.json");
  expect_changed(1);
}

TEST_F(WatchTest, RegisteredFileInsideTheDataFolderNeedsNoFolderWatch) {
  fs::create_directories(home / "agents");
  // The recursive watch of the data folder already covers this file, so no outside folder is
  // added.
  ASSERT_TRUE(watch_paths(watch.get(), {(home / "agents" / "config.json").string()}));
  EXPECT_TRUE(watch->registered().folders.empty());
  write_file(home / "agents" / "config.json");
  expect_changed(1);
}

// The page registers an agent's file under the data folder as the companion program spells it,
// possibly through a link, before the agent's folder exists; the set it sends never changes after.
TEST_F(WatchTest, RegisteredFileWhoseFolderIsMadeLaterThroughALink) {
  if (!yut::test::can_make_symlinks())
    GTEST_SKIP() << "no symbolic links here";
  fs::create_directory_symlink(home, outside.path() / "link");
  const fs::path spelled = outside.path() / "link" / "agents" / "qwen" / "settings.json";
  // Normalisation follows the link into the data folder even though the agent's folder does not
  // exist yet, so no outside folder is registered.
  ASSERT_TRUE(watch_paths(watch.get(), {spelled.string()}));
  EXPECT_THAT(watch->registered().files, ElementsAre(home / "agents" / "qwen" / "settings.json"));
  EXPECT_TRUE(watch->registered().folders.empty());

  fs::create_directories(home / "agents" / "qwen");
  write_file(home / "agents" / "qwen" / "settings.json");
  // Creating and then removing the file each give one event, with no further registration.
  expect_changed(1);
  fs::remove(home / "agents" / "qwen" / "settings.json");
  expect_changed(2);
}

TEST(WatchPathsCommand, FailsWhenWatchingIsNotRunning) {
  // A null watch is answered with a fixed error.
  const auto result = watch_paths(nullptr, {"/etc/agent/config.toml"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "file watching is not running");
}

TEST_F(WatchTest, FocusSendsOneSignalPerThreeWholeSeconds) {
  // refresh_on_focus takes the moment of focus and returns whether it sent a signal. These times
  // are only compared, never waited for, so the three sends happen at once in real time.
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(refresh_on_focus(*watch, t0));
  EXPECT_FALSE(refresh_on_focus(*watch, t0 + 2500ms));
  EXPECT_TRUE(refresh_on_focus(*watch, t0 + 3000ms));
  // The clock counts from the last focus that sent, not from the last focus.
  EXPECT_FALSE(refresh_on_focus(*watch, t0 + 5500ms));
  EXPECT_TRUE(refresh_on_focus(*watch, t0 + 6000ms));
  // Focus signals fold with file signals like any other.
  write_file(home / "credentials.json");
  // The three focus signals and the write fall within one quiet period, so one event comes.
  expect_changed(1);
}

TEST_F(WatchTest, StopsWithoutEmittingAPendingBurst) {
  // The focus signal starts a burst; destroying the watch before its quiet period ends drops it.
  ASSERT_TRUE(refresh_on_focus(*watch));
  watch.reset();
  EXPECT_TRUE(host.emissions(kChanged).empty());
}

} // namespace
} // namespace yut
