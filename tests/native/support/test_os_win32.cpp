/*
 * Implements the same test system helpers on Windows through the Win32 API, turning UTF-8 names
 * into wide strings with path_from_utf8 first. The environment helpers keep the C runtime's copy
 * and the system's copy in step. under_wine checks whether ntdll exports wine_get_version, and
 * can_make_symlinks follows from that.
 */
#include "support/test_os.h"

#include <windows.h>

#include <tlhelp32.h>

#include "text.h"

namespace yut::test {

std::filesystem::path helper_program(std::string_view name) {
  return path_from_utf8(YUT_TEST_HELPERS_DIR) / (std::string(name) + ".exe");
}

// Through the C runtime, which also updates the system's copy that children inherit.
void set_env(const std::string &name, const std::string &value) {
  const auto wide_name = path_from_utf8(name).native();
  const auto wide_value = path_from_utf8(value).native();
  if (value.empty()) {
    ::_wputenv_s(wide_name.c_str(), L"");              // removes it from the runtime's copy...
    ::SetEnvironmentVariableW(wide_name.c_str(), L""); // ...and keeps it, empty, in the system's
  } else {
    ::_wputenv_s(wide_name.c_str(), wide_value.c_str());
  }
}

// A null value makes SetEnvironmentVariableW delete the variable, where set_env's empty string
// keeps it.
void unset_env(const std::string &name) {
  const auto wide_name = path_from_utf8(name).native();
  ::_wputenv_s(wide_name.c_str(), L"");
  ::SetEnvironmentVariableW(wide_name.c_str(), nullptr);
}

long own_pid() { return static_cast<long>(::GetCurrentProcessId()); }

bool set_modified(const std::filesystem::path &file, long long seconds, long nanos) {
  // 100-nanosecond ticks since 1601.
  const long long ticks = (seconds + 11'644'473'600LL) * 10'000'000 + nanos / 100;
  // 11,644,473,600 s lie between 1601 and 1970, so seconds 0 with nanos 500 gives
  // 116,444,736,000,000,005 ticks; the low 32 bits fill the first field and the high 32 the
  // second.
  FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  // FILE_WRITE_ATTRIBUTES is all SetFileTime needs, and FILE_FLAG_BACKUP_SEMANTICS lets folders be
  // opened as well.
  const HANDLE handle = ::CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return false;
  // Null creation and access times leave those two unchanged.
  const bool set = ::SetFileTime(handle, nullptr, nullptr, &time) != 0;
  ::CloseHandle(handle);
  return set;
}

int thread_count() {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  const DWORD self = ::GetCurrentProcessId();
  // The snapshot holds every process's threads, so only those owned by this process are counted.
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
    count += entry.th32OwnerProcessID == self ? 1 : 0;
  ::CloseHandle(snapshot);
  return count;
}

bool process_gone(const std::string &pid) {
  // A process that cannot be opened counts as gone; otherwise its handle is signalled when it
  // ends, waited on for up to 5 s.
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(pid)));
  if (process == nullptr)
    return true;
  const bool ended = ::WaitForSingleObject(process, 5000) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

void end_process(const std::string &pid) {
  // Does nothing when the process cannot be opened; the ended process gets exit code 1.
  const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, std::stoul(pid));
  if (process != nullptr) {
    ::TerminateProcess(process, 1);
    ::CloseHandle(process);
  }
}

int invalid_argument_code() { return ERROR_INVALID_PARAMETER; }

bool paths_are_bytes() { return false; }

bool running_programs_can_be_deleted() { return false; }

bool can_make_symlinks() { return !under_wine(); }

bool under_wine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace yut::test
