// The heap's rule for large blocks with the GNU C library: a fixed threshold for blocks of their
// own. Other C libraries keep their own rule.
#include "platform/memory.h"

#include <cstdlib> // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace yut {

void give_large_blocks_back() {
#if defined(__GLIBC__)
  // The library's own starting value, now fixed rather than raised as blocks are freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace yut
