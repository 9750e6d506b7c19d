#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app.h"
#include "installation.h"
#include "log.h"
#include "support/fake_host.h"
#include "support/log_capture.h"
#include "support/test_os.h"
#include "tray.h"
#include "watch.h"

namespace yut {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fresh folder per test, and YUT_HOME pointed at `data` (or unset).
class SetUpStep : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("yut-app-test-" + std::to_string(yut::test::own_pid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "exe" / "resources");
    data = root / "data";
    yut::test::set_env("YUT_HOME", data.string());
    yut::test::set_env("YUT_LANG", "zh");
  }
  void TearDown() override {
    yut::test::unset_env("YUT_HOME");
    yut::test::unset_env("YUT_LANG");
  }

  fs::path root;
  fs::path data;
  FakeHost host;
  App app{host};
};

TEST_F(SetUpStep, RegistersStatesAndBuildsTheTray) {
  LogCapture log;
  ASSERT_TRUE(setup_app(app, std::nullopt, root / "exe")); // YUT_HOME set: no home needed
  ASSERT_TRUE(app.installation());
  EXPECT_EQ(app.installation()->home(), data);
  EXPECT_FALSE(app.installation()->bundled()); // no resources/yut
  ASSERT_TRUE(app.popover());
  EXPECT_FALSE(app.popover()->hidden_at());
  EXPECT_TRUE(app.watch());
  EXPECT_EQ(host.tray(), tray_layout(false)); // YUT_LANG=zh
  ASSERT_NE(log_path(), nullptr);
  EXPECT_EQ(log.records("watch.start").size(), 1u);
}

TEST_F(SetUpStep, FindsTheShippedProgramOnlyAsARegularFile) {
  const std::string yut(kProgramFileName);
  fs::create_directories(root / "exe" / "resources" / yut); // a folder of that name
  ASSERT_TRUE(setup_app(app, std::nullopt, root / "exe"));
  EXPECT_FALSE(app.installation()->bundled());

  fs::path other = root / "exe2";
  fs::create_directories(other / "resources");
  std::ofstream(other / "resources" / yut) << "#!/bin/sh\n";
  App second(host);
  ASSERT_TRUE(setup_app(second, std::nullopt, other));
  EXPECT_EQ(second.installation()->bundled(), other / "resources" / yut);
}

TEST_F(SetUpStep, NoDataFolderFailsBeforeAnythingIsRegistered) {
  yut::test::unset_env("YUT_HOME");
  auto done = setup_app(app, std::nullopt, root / "exe");
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "YUT_HOME is not set and the home directory is unknown");
  EXPECT_FALSE(app.installation() || app.popover() || app.watch());
  EXPECT_FALSE(host.tray());
}

TEST_F(SetUpStep, ADataFolderThatIsNotTextFailsSetUp) {
  // POSIX only: there a folder's name is bytes; a Windows environment holds UTF-16 text.
  if (!yut::test::paths_are_bytes())
    GTEST_SKIP() << "Windows names are UTF-16 text";
  yut::test::set_env("YUT_HOME", (root.string() + "/bad\xff").c_str());
  auto done = setup_app(app, std::nullopt, root / "exe");
  ASSERT_FALSE(done);
  EXPECT_TRUE(done.error().starts_with("the data folder is not valid UTF-8: "));
  EXPECT_FALSE(app.installation());
}

TEST_F(SetUpStep, AnUnbuildableTrayFailsSetUp) {
  host.fail_op("build_tray");
  EXPECT_EQ(setup_app(app, std::nullopt, root / "exe").error(), "build_tray failed");
}

TEST_F(SetUpStep, WatchingThatCannotStartIsLoggedOnce) {
  std::ofstream(root / "blocker") << "a file where a folder must be";
  yut::test::set_env("YUT_HOME", (root / "blocker" / "data").string());
  LogCapture log;
  ASSERT_TRUE(setup_app(app, std::nullopt, root / "exe"));
  EXPECT_FALSE(app.watch());
  const auto records = log.records("watch.start");
  // The log stays where the first set-up of this process put it; records still reach it.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["result"], "fail");
  // The focus rule then does nothing.
  host.add_window("main");
  EXPECT_FALSE(handle_window_event(app, "main", WindowEvent::Focused));
  EXPECT_TRUE(host.emissions().empty());
}

// The first focus always sends one, even the one the main window gains as the application starts;
// the next within three seconds sends nothing.
TEST_F(SetUpStep, TheFirstFocusSendsAChangeSignalAsTheApplicationStarts) {
  ASSERT_TRUE(setup_app(app, std::nullopt, root / "exe"));
  host.add_window("main");
  handle_window_event(app, "main", WindowEvent::Focused);
  EXPECT_TRUE(host.wait_for(1, "yut://changed", 5s));
  handle_window_event(app, "main", WindowEvent::Focused);
  EXPECT_FALSE(host.wait_for(2, "yut://changed", 700ms));
}

// Without a notification area the tray icon cannot be reached: once none has come in the wait
// after set-up, closing the main window quits instead of leaving the process running unseen.
TEST_F(SetUpStep, WithoutANotificationAreaClosingTheMainWindowQuits) {
  FakeHost::Window shown;
  shown.visible = true;
  host.add_window("main", shown);
  host.set_notification_area(false);
  LogCapture log;
  ASSERT_TRUE(setup_app(app, std::nullopt, root / "exe"));
  EXPECT_EQ(host.calls(), (std::vector<std::string>{"build_tray", "later 5000"}));

  // During the wait a close still hides: the area may be on its way.
  EXPECT_TRUE(handle_window_event(app, "main", WindowEvent::CloseRequested));
  EXPECT_FALSE(host.window("main").visible);
  host.show("main");

  host.run_later_work();
  const auto why = log.records("tray.area");
  ASSERT_EQ(why.size(), 1u);
  EXPECT_EQ(why[0]["result"], "fail");
  EXPECT_FALSE(host.exit_code()) << "the main window is open";

  EXPECT_TRUE(handle_window_event(app, "main", WindowEvent::CloseRequested));
  EXPECT_EQ(host.exit_code(), 0);
  const auto quit = log.records("app.quit");
  ASSERT_EQ(quit.size(), 1u);
  EXPECT_EQ(quit[0]["detail"], nlohmann::json({{"from", "window"}}));
}

TEST_F(SetUpStep, TheMainWindowHidesWhereTheTrayIconCanShow) {
  struct Case {
    const char *name;
    bool at_setup;
    bool after_wait;
    bool at_close;
  };
  const Case cases[] = {
      {"an area from the start", true, true, true},
      {"an area from the start that went away", true, false, false},
      {"an area that came in the wait", false, true, true},
      {"an area that came after the wait", false, false, true},
  };
  for (const auto &c : cases) {
    FakeHost desktop;
    FakeHost::Window shown;
    shown.visible = true;
    desktop.add_window("main", shown);
    desktop.set_notification_area(c.at_setup);
    App started(desktop);
    ASSERT_TRUE(setup_app(started, std::nullopt, root / "exe")) << c.name;
    LogCapture log;
    desktop.set_notification_area(c.after_wait);
    desktop.run_later_work();
    desktop.set_notification_area(c.at_close);
    EXPECT_TRUE(handle_window_event(started, "main", WindowEvent::CloseRequested)) << c.name;
    EXPECT_FALSE(desktop.window("main").visible) << c.name;
    EXPECT_FALSE(desktop.exit_code()) << c.name;
    EXPECT_TRUE(log.records("app.quit").empty()) << c.name;
  }
}

// A main window closed in the wait was only hidden; once no area has come, nothing could show it
// again, so the application ends then.
TEST_F(SetUpStep, AMainWindowClosedInTheWaitQuitsOnceNoAreaCame) {
  FakeHost::Window shown;
  shown.visible = true;
  host.add_window("main", shown);
  host.set_notification_area(false);
  ASSERT_TRUE(setup_app(app, std::nullopt, root / "exe"));
  handle_window_event(app, "main", WindowEvent::CloseRequested);
  LogCapture log;
  host.run_later_work();
  EXPECT_EQ(host.exit_code(), 0);
  ASSERT_EQ(log.records("app.quit").size(), 1u);
  // Why comes first. The installation check set-up started runs on a worker and may log between
  // them, so only the order of these two counts.
  std::vector<std::string> order;
  for (const auto &record : log.records()) {
    if (record["what"] == "tray.area" || record["what"] == "app.quit") {
      order.push_back(record["what"].get<std::string>());
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"tray.area", "app.quit"}));
}

TEST(WindowEvents, CloseFocusAndBlurRules) {
  LogCapture log;
  FakeHost host;
  FakeHost::Window shown;
  shown.visible = true;
  host.add_window("main", shown);
  host.add_window("popover", shown);
  Instant now = Instant{} + 1h;
  App app(host, [&] { return now; });

  EXPECT_TRUE(handle_window_event(app, "main", WindowEvent::CloseRequested));
  EXPECT_FALSE(host.window("main").visible);
  EXPECT_FALSE(handle_window_event(app, "popover", WindowEvent::CloseRequested));
  EXPECT_TRUE(host.window("popover").visible); // the shell closes it, not the hook

  // Before Popover is registered a blur does nothing; after, it hides and remembers when.
  EXPECT_FALSE(handle_window_event(app, "popover", WindowEvent::Blurred));
  EXPECT_TRUE(host.window("popover").visible);
  app.manage(std::make_shared<Popover>());
  handle_window_event(app, "main", WindowEvent::Blurred);
  handle_window_event(app, "popover", WindowEvent::Focused);
  EXPECT_TRUE(host.window("popover").visible);
  handle_window_event(app, "popover", WindowEvent::Blurred);
  EXPECT_FALSE(host.window("popover").visible);
  EXPECT_EQ(app.popover()->hidden_at(), now);

  host.fail_op("hide");
  EXPECT_TRUE(handle_window_event(app, "main", WindowEvent::CloseRequested));
  ASSERT_EQ(log.records("window.main.hide").size(), 1u);
}

TEST(Context, NeedsTheStartPage) {
  const std::string nothing;
  const EmbeddedAsset without[] = {{"/assets/a.js", nothing}};
  EXPECT_EQ(build_context(without).error(), "the front end has no start page \"/index.html\"");
  const EmbeddedAsset with[] = {{"/index.html", nothing}};
  auto context = build_context_on_thread(with);
  EXPECT_EQ(context.config, &app_config());
  EXPECT_EQ(context.assets.size(), 1u);
}

TEST(ContextDeathTest, AFailedContextEndsTheProcessWith101) {
  const EmbeddedAsset none[] = {{"/other.html", ""}};
  EXPECT_EXIT(build_context_on_thread(none), ::testing::ExitedWithCode(101),
              "the application context failed during its creation: the front end has no start");
}

} // namespace
} // namespace yut
