// The heap's rule for large blocks on Windows: the process heap already gives each large block
// memory of its own and frees it with the block, so there is nothing to set.
#include "platform/memory.h"

namespace yut {

void give_large_blocks_back() {}

} // namespace yut
