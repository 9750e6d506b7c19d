// The program's entry: prepares the web engine's environment, builds the application context on
// its own thread, builds the Qt application and its windows, runs set-up when the loop is ready,
// and runs the loop until the process exits.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app.h"
#include "devtools.h"
#include "https_downloader.h"
#include "main_thread.h"
#include "names.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "pool.h"
#include "qt_host.h"
#include "scene_graph.h"
#include "update/updater.h"
#include "update_build.h"
#include "web_page.h"

namespace yut {

extern const EmbeddedAsset kEmbeddedAssets[];
extern const std::size_t kEmbeddedAssetCount;

namespace {

QtMessageHandler g_default_handler = nullptr;
bool g_building = true;

// A fatal message from Qt ends the process the shell's way, never as a silent abort.
void on_qt_message(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type == QtFatalMsg) {
    fatal((g_building ? "failed to build the YUT shell: " : "fatal: ") + message.toStdString());
  }
  g_default_handler(type, context, message);
}

void prepare_environment() {
  // DevTools on loopback only, for the end-to-end tests, and never through an inherited switch.
  const auto listen = devtools_listen_address(std::getenv("YUT_DEVTOOLS_PORT"));
  if (!listen) {
    fatal(listen.error());
  }
  qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  if (*listen) {
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray::fromStdString(**listen));
  }
  // Both windows show pages of one origin: one renderer process serves them. The engine would
  // compress the pages' script texts a few seconds after they load, at a cost of tens of
  // milliseconds of work each time for a saving too small to measure here. The script engine runs
  // in its mode that trades speed for memory (an interpreter, no compilers, a smaller heap): the
  // pages' scripts run in short bursts that it serves within a frame, and the compilers' code and
  // output kept about 6-7 MiB resident in the renderer.
  std::string flags = without_remote_debugging(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").toStdString());
  flags += flags.empty() ? "" : " ";
  flags += "--process-per-site --disable-features=CompressParkableStrings --js-flags=--lite-mode";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray::fromStdString(flags));
  // Chromium's sandbox cannot run as root (CI runs there).
  if (is_superuser()) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
}

// The updater of the folder this executable runs from; first it tidies what an install that was
// cut short left beside that folder.
void start_updater(App &app, const AppConfig &config, const std::filesystem::path &folder) {
  UpdateBuild build = update_build();
  UpdaterSettings settings{build.updater.endpoints.front(), build.updater.pubkey,
                           build.updater.require_signed_version, config.product.version, folder};
  auto updater = std::make_shared<Updater>(std::move(settings),
                                           std::make_shared<HttpsDownloader>(build.extra_ca_pem));
  app.manage(updater);
  spawn_blocking([updater] { updater->clean_up(); });
}

[[noreturn]] void run(int argc, char **argv) {
  // The updater's probe of a staged executable: it must load and say which version it is.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("yut-desktop %s\n", app_config().product.version.c_str());
    std::fflush(stdout);
    std::_Exit(0);
  }
  give_large_blocks_back();
  g_default_handler = qInstallMessageHandler(on_qt_message);
  prepare_environment();
  (void)names(); // a names table that does not parse ends the process here
  register_app_scheme();

  const AppContext context =
      build_context_on_thread(std::span(kEmbeddedAssets, kEmbeddedAssetCount));

  auto qt = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(context.config->product.product_name));
  QApplication::setApplicationVersion(QString::fromStdString(context.config->product.version));
  QApplication::setQuitOnLastWindowClosed(false);
  g_building = false;
  const RendererChoice renderer = choose_scene_graph();

  auto host = std::make_unique<QtHost>(context);
  App app(*host);
  QTimer::singleShot(0, host.get(), [&] {
    host->create_windows(app);
    std::optional<std::filesystem::path> resources;
    if (auto dir = executable_dir()) {
      resources = *dir;
    }
    if (auto done = setup_app(app, home_dir(), resources); !done) {
      fatal(done.error());
    }
    log_scene_graph(renderer);
    if (resources) {
      start_updater(app, *context.config, *resources);
    }
  });
  const int code = QApplication::exec();

  // The pages' storage (the person's choices) is written only when the web engine shuts down,
  // after the pages and then their profile have gone. The runs of the pool are not waited for:
  // their answers and the watcher's events are dropped from here on, and the host stays, since
  // their threads may still emit through it until the process ends.
  close_main_posting();
  host->teardown();
  host->release_profile();
  qt.reset();
  (void)host.release();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

} // namespace
} // namespace yut

int main(int argc, char **argv) { yut::run(argc, argv); }
