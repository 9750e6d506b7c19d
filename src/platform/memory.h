// How the process's heap gives memory back to the system.
#pragma once

namespace yut {

// From now on a large block has memory of its own, given back the moment it is freed. Without
// it the C library raises that size each time such a block is freed, so later large blocks (a
// page's files, the web engine's buffers as the pages load) land in the shared heap, whose freed
// middle stays resident for the life of the process.
void give_large_blocks_back();

} // namespace yut
