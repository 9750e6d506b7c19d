/*
 * Posts share the lock and may run together; closing takes it whole, so it waits out any post in
 * progress, and every later post finds posting closed and drops its work.
 */
#include "main_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>
#include <shared_mutex>

namespace yut {

namespace {

std::shared_mutex g_posting;
bool g_open = true; // guarded by g_posting

} // namespace

void post_to_main(std::function<void()> work) {
  std::shared_lock lock(g_posting);
  if (!g_open) {
    return;
  }
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void close_main_posting() {
  std::unique_lock lock(g_posting);
  g_open = false;
}

} // namespace yut
