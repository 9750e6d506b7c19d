/*
 * Tests of invoke_command, which dispatches front-end calls to native handlers, run against a
 * FakeHost that records operations, windows, emissions and the exit code. Each Call carries a
 * command name, JSON arguments, the calling window's label and a reply callback. Some commands
 * reply from a worker pool, so the fixture turns the callback into a future and waits on it. The
 * tests pin exact error texts for unknown names, bad arguments, missing states and window
 * capabilities, and check what a refused call leaves untouched.
 */
#include <future>

#include <gtest/gtest.h>

#include "commands.h"
#include "installation.h"
#include "support/fake_host.h"
#include "support/log_capture.h"

namespace yut {
namespace {

using json = nlohmann::json;

class Commands : public ::testing::Test {
protected:
  // Both windows exist and the popover starts at 340 by 420 outer and inner. Only a Popover state
  // is registered; commands needing an Installation fail until a test manages one.
  void SetUp() override {
    FakeHost::Window popover;
    popover.outer = popover.inner = Size{340, 420};
    host.add_window("main");
    host.add_window("popover", popover);
    app.manage(std::make_shared<Popover>());
  }

  // Invokes and waits for the answer (task commands answer from the pool).
  Result<std::string> call(std::string command, json args, std::string window = "main") {
    // The promise is shared with the callback. If call() returns on the timeout, a callback that
    // runs later on another thread still fills a live promise.
    auto promise = std::make_shared<std::promise<Result<std::string>>>();
    auto answer = promise->get_future();
    invoke_command(app, Call{std::move(command), std::move(args), std::move(window),
                             [promise](Result<std::string> r) { promise->set_value(r); }});
    // A command that never answers becomes a failure with "no answer" after ten seconds instead of
    // hanging the test.
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      return fail("no answer");
    }
    return answer.get();
  }

  FakeHost host;
  App app{host};
  LogCapture log;
};

TEST_F(Commands, UnknownNamesAreNotFound) {
  // Names match exactly: "Quit" and "dialog.Open" differ in case from real commands, and the empty
  // name is not found either. None of them quits.
  for (const char *name : {"Quit", "yut2", "", "dialog.Open"}) {
    EXPECT_EQ(call(name, json::object()).error(), "command " + std::string(name) + " not found");
  }
  EXPECT_FALSE(host.exit_code());
}

TEST_F(Commands, SizePopoverReadsANumber) {
  // A string height is refused even when it holds digits, and a missing key gets its own text;
  // neither reaches the host.
  EXPECT_EQ(call("size_popover", {{"height", "300"}}, "popover").error(),
            "invalid args `height` for command `size_popover`: expected a number");
  EXPECT_EQ(call("size_popover", json::object()).error(),
            "invalid args `height` for command `size_popover`: missing required key");
  EXPECT_TRUE(host.calls().empty()); // the popover kept its size
  EXPECT_EQ(call("size_popover", {{"height", 300}}), "null");
  // A fractional height is accepted. After 300 and then 300.5 the inner size is 340 by 301, so the
  // width is untouched.
  EXPECT_EQ(call("size_popover", {{"height", 300.5}}), "null");
  EXPECT_EQ(host.window("popover").inner, (Size{340, 301}));
}

TEST_F(Commands, ShowMainForwardsNavigationUnchanged) {
  EXPECT_EQ(call("show_main", json::object(), "popover"), "null");
  EXPECT_EQ(call("show_main", {{"navigation", nullptr}}, "popover"), "null");
  EXPECT_TRUE(host.emissions().empty());
  const json request = {{"view", "choose-folder"}, {"agent", "codex"}, {"extra", {1, 2}}};
  EXPECT_EQ(call("show_main", {{"navigation", request}}, "popover"), "null");
  const auto sent = host.emissions("yut://navigate");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].window, "main");
  EXPECT_EQ(sent[0].payload, request);
  EXPECT_TRUE(host.window("main").visible);
}

TEST_F(Commands, LogEventNeedsDetailButTakesNull) {
  // Both what and detail are required keys, but detail may be JSON null. No record is written
  // until both are present, and the record's what is the given text verbatim, with who set to
  // "ui".
  EXPECT_EQ(call("log_event", {{"what", "x"}}).error(),
            "invalid args `detail` for command `log_event`: missing required key");
  EXPECT_EQ(call("log_event", {{"detail", 1}}).error(),
            "invalid args `what` for command `log_event`: missing required key");
  EXPECT_TRUE(log.records().empty());
  EXPECT_EQ(call("log_event", {{"what", "overview: load failed"}, {"detail", nullptr}}, "popover"),
            "null");
  const auto records = log.records("overview: load failed");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["who"], "ui");
  EXPECT_TRUE(records[0]["detail"].is_null());
}

TEST_F(Commands, QuitFromAPageLogsAndExits) {
  // A quit from a page answers null, exits with code 0, and logs one app.quit whose detail says it
  // came from the interface.
  EXPECT_EQ(call("quit", json::object(), "popover"), "null");
  EXPECT_EQ(host.exit_code(), 0);
  ASSERT_EQ(log.records("app.quit").size(), 1u);
  EXPECT_EQ(log.records("app.quit")[0]["detail"], (json{{"from", "interface"}}));
}

TEST_F(Commands, RunArgumentsAreRefusedBeforeAnythingRuns) {
  // An Installation is managed, so each failure below comes from argument checking. timeoutMs must
  // be a non-negative integer or null (-1 and 1.5 are refused), yut_stream needs an id, and
  // watch_paths needs an array; nothing runs and nothing is logged.
  app.manage(std::make_shared<Installation>(
      std::filesystem::temp_directory_path() / "yut-commands-test", std::nullopt));
  EXPECT_EQ(call("yut", {{"args", {"desktop", "overview"}}, {"timeoutMs", -1}}).error(),
            "invalid args `timeoutMs` for command `yut`: expected a non-negative integer or null");
  EXPECT_EQ(call("yut", {{"args", {"desktop", "overview"}}, {"timeoutMs", 1.5}}).error(),
            "invalid args `timeoutMs` for command `yut`: expected a non-negative integer or null");
  EXPECT_EQ(call("yut_stream", {{"args", {"desktop", "install"}}}).error(),
            "invalid args `id` for command `yut_stream`: missing required key");
  EXPECT_EQ(call("watch_paths", {{"paths", "/a"}}).error(),
            "invalid args `paths` for command `watch_paths`: expected an array of strings");
  EXPECT_TRUE(log.records().empty());
}

TEST_F(Commands, TaskCommandsNeedTheirStates) {
  // Without an Installation the error names the missing state type. watch_paths instead reports
  // that file watching is not running, because no watcher was started here.
  EXPECT_EQ(call("remembered_overview", json::object()).error(),
            "state not managed for command `remembered_overview`: Installation");
  EXPECT_EQ(call("yut", {{"args", {"desktop", "overview"}}}).error(),
            "state not managed for command `yut`: Installation");
  EXPECT_EQ(call("watch_paths", {{"paths", json::array()}}).error(),
            "file watching is not running");
}

TEST_F(Commands, RememberedOverviewAnswersNullWithoutAFile) {
  app.manage(std::make_shared<Installation>(
      std::filesystem::temp_directory_path() / "yut-no-such-home", std::nullopt));
  // A home folder with no remembered overview answers JSON null rather than an error.
  EXPECT_EQ(call("remembered_overview", json::object()), "null");
}

TEST_F(Commands, PlatformOperationsFollowTheCapabilities) {
  for (const char *name :
       {"dialog.open", "opener.reveal_item", "path.home_dir", "process.relaunch", "updater.check",
        "updater.install", "window.toggle_maximize", "window.start_dragging"}) {
    // From the popover each main-only operation is refused with its name before any host call.
    // From main the same operations reach the host, which records them with the window label or
    // the path.
    EXPECT_EQ(call(name, json::object(), "popover").error(),
              "operation not allowed from window popover: " + std::string(name));
  }
  EXPECT_TRUE(host.calls().empty());
  EXPECT_FALSE(host.exit_code());

  EXPECT_EQ(call("window.toggle_maximize", json::object()), "null");
  EXPECT_TRUE(host.window("main").maximized);
  EXPECT_EQ(call("window.start_dragging", json::object()), "null");
  EXPECT_EQ(call("opener.reveal_item", {{"path", "/tmp/x"}}), "null");
  EXPECT_EQ(host.calls(), (std::vector<std::string>{"toggle_maximize main", "start_dragging main",
                                                    "reveal_item /tmp/x"}));
}

TEST_F(Commands, OpenUrlTakesOnlyHttps) {
  for (const char *window : {"main", "popover"}) {
    for (const char *url : {"http://example.com", "mailto:a@b.c", "not an address", "https://"}) {
      EXPECT_EQ(call("opener.open_url", {{"url", url}}, window).error(),
                "refusing to open a non-https address: " + std::string(url));
    }
    EXPECT_EQ(call("opener.open_url", {{"url", "https://example.com/a?b"}}, window), "null");
  }
  EXPECT_EQ(host.calls(), (std::vector<std::string>{"open_url https://example.com/a?b",
                                                    "open_url https://example.com/a?b"}));
  host.fail_op("open_url");
  EXPECT_EQ(call("opener.open_url", {{"url", "https://x.y"}}).error(), "open_url failed");
}

TEST_F(Commands, DialogRepliesAPathAListOrNull) {
  const json single = {{"directory", true}, {"multiple", false}};
  // An empty selection answers null, one path a JSON string and several a JSON array. directory
  // must be a boolean or null.
  host.set_dialog_answer({});
  EXPECT_EQ(call("dialog.open", single), "null");
  host.set_dialog_answer({"/home/u/project"});
  EXPECT_EQ(call("dialog.open", single), "\"/home/u/project\"");
  host.set_dialog_answer({"/a", "/b"});
  EXPECT_EQ(call("dialog.open", {{"multiple", true}}), R"(["/a","/b"])");
  EXPECT_EQ(call("dialog.open", {{"directory", "yes"}}).error(),
            "invalid args `directory` for command `dialog.open`: expected a boolean or null");
}

TEST_F(Commands, RelaunchStartsAgainThenExits) {
  EXPECT_EQ(call("process.relaunch", json::object()), "null");
  EXPECT_EQ(host.exit_code(), 0);
  FakeHost broken;
  broken.fail_op("relaunch");
  App other(broken);
  auto promise = std::make_shared<std::promise<Result<std::string>>>();
  // A host whose relaunch fails gives back its error and sets no exit code, so the application
  // keeps running when it cannot start again.
  invoke_command(other, Call{"process.relaunch", json::object(), "main",
                             [promise](Result<std::string> r) { promise->set_value(r); }});
  EXPECT_EQ(promise->get_future().get().error(), "relaunch failed");
  EXPECT_FALSE(broken.exit_code());
}

} // namespace
} // namespace yut
