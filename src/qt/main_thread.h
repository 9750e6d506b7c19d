// Work handed to the main thread from any thread. At exit the hand-over closes before the
// application object goes, so a run or watcher thread that answers late never posts to an event
// loop that is being torn down: its work is dropped.
#pragma once
#include <functional>

namespace yut {

// Queues `work` on the main thread's event loop; drops it once posting is closed.
void post_to_main(std::function<void()> work);
// Closes posting for good; returns once no post is in progress.
void close_main_posting();

} // namespace yut
