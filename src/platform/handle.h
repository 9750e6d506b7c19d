// The platform layer's handle of an open file, pipe or other object of the operating system: a
// file descriptor on POSIX, a HANDLE on Windows. Code above the platform layer only holds it.
#pragma once
#include <cstdint>

namespace yut {

using NativeHandle = std::intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

// Closes `handle` unless it is kNoHandle, and sets it to kNoHandle.
void close_native_handle(NativeHandle &handle);

} // namespace yut
