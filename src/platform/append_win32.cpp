/*
 * Windows form of the whole-line writes: the file is opened with append-only access so each
 * WriteFile lands at its end, and the sharing flags let other writers, readers and a rename of the
 * open file proceed.
 */
#include "platform/append.h"

#include <windows.h>

#include "platform/os_error.h"
#include "platform/wide_win32.h"

namespace yut {

namespace {

// One WriteFile of the whole text; with append-only access the system places it at the end.
bool write_once(HANDLE file, std::string_view bytes, DWORD &written) {
  return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0;
}

} // namespace

Result<void> append_to_file(const std::filesystem::path &file, std::string_view bytes) {
  const std::string name = from_wide(file.native());
  const HANDLE handle = ::CreateFileW(file.c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return fail("open " + name + ": " + os_error_text(static_cast<int>(::GetLastError())));
  }
  DWORD written = 0;
  const bool wrote = write_once(handle, bytes, written);
  // Read before CloseHandle, which may set its own error code.
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  if (!wrote) {
    return fail("write " + name + ": " + os_error_text(static_cast<int>(error)));
  }
  // A write that stops short is reported, not retried, so a line is never split across two writes.
  if (written != bytes.size()) {
    return fail("write " + name + ": short write");
  }
  return {};
}

void write_to_stderr(std::string_view bytes) {
  // GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE when it
  // fails; neither is written to.
  const HANDLE stream = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  if (stream != nullptr && stream != INVALID_HANDLE_VALUE) {
    (void)write_once(stream, bytes, written);
  }
}

} // namespace yut
