/*
 * Windows side of the helper layer. Arguments are re-read in wide characters from the C runtime's
 * own split and converted to UTF-8. stdout and stderr are switched to binary mode. Reads and
 * writes go straight to the standard handles through ReadFile and WriteFile. The holder is a fresh
 * copy of the same program started with kHolderArg, which inherits exactly one handle: the held
 * stream.
 */
#include "helper_os.h"

#include <windows.h>

#include <chrono>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <thread>

namespace {

// Two passes. The first call only measures the UTF-8 length, and the second fills a string of
// exactly that size. An empty view returns before either call.
std::string utf8(std::wstring_view text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

HANDLE stream_handle(int stream) {
  return GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

} // namespace

// The C runtime's own split of the command line, in wide characters.
extern "C" int __wgetmainargs(int *argc, wchar_t ***argv, wchar_t ***env, int wildcards,
                              int *startup);

// argc and argv are ignored. The wide split keeps arguments that the narrow code page cannot
// represent. The wildcard flag 0 asks the runtime not to expand patterns.
std::vector<std::string> helper_args(int, char **) {
  int argc = 0;
  wchar_t **argv = nullptr;
  wchar_t **env = nullptr;
  int startup = 0;
  __wgetmainargs(&argc, &argv, &env, 0, &startup);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.push_back(utf8(argv[i]));
  return args;
}

void raw_output() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool write_stream(int stream, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    if (!WriteFile(stream_handle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &put,
                   nullptr) ||
        put == 0)
      return false;
    // put is the count WriteFile accepted, and a zero count was already treated as failure, so
    // every pass shortens the view.
    bytes.remove_prefix(put);
  }
  return true;
}

std::size_t read_input(char *buffer, std::size_t size) {
  DWORD got = 0;
  if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(size), &got, nullptr))
    return 0;
  return got;
}

std::string input_kind() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (in == nullptr || in == INVALID_HANDLE_VALUE)
    return "closed";
  switch (GetFileType(in)) {
  case FILE_TYPE_PIPE:
    return "pipe";
  case FILE_TYPE_CHAR: {
    DWORD mode = 0;
    // A character device that is not a console is taken to be the null device.
    return GetConsoleMode(in, &mode) ? "other" : "null"; // a console is not the null device
  }
  default:
    return "other";
  }
}

void close_output_streams() {
  // The C buffers are flushed first, so nothing still buffered is written after the handles are
  // gone.
  fflush(stdout);
  fflush(stderr);
  for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    CloseHandle(GetStdHandle(which));
    // Clearing the stored handle makes later GetStdHandle calls return null rather than a closed
    // handle value.
    SetStdHandle(which, nullptr);
  }
}

long own_pid() { return static_cast<long>(GetCurrentProcessId()); }

std::string own_path() {
  wchar_t buffer[32768];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
  return utf8(std::wstring_view(buffer, length));
}

std::vector<std::string> environment_entries() {
  std::vector<std::string> entries;
  wchar_t *block = GetEnvironmentStringsW();
  // The block is a run of NUL-terminated entries ended by an empty one. Each step skips an entry
  // and its terminator.
  for (const wchar_t *entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1)
    entries.push_back(utf8(entry));
  FreeEnvironmentStringsW(block);
  return entries;
}

long start_holder(bool hold_stderr) {
  wchar_t self[32768];
  GetModuleFileNameW(nullptr, self, 32768);
  std::wstring line = L"\"" + std::wstring(self) + L"\" --holder";
  HANDLE held = nullptr;
  // The duplicate is made inheritable so that it can be passed on. The process's own standard
  // handle is left as it was.
  if (!DuplicateHandle(GetCurrentProcess(), stream_handle(hold_stderr ? 2 : 1), GetCurrentProcess(),
                       &held, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return -1;
  // Only the held stream reaches the grandchild, not every inheritable handle we got.
  SIZE_T size = 0;
  // The first call only reports the buffer size the one-entry attribute list needs. The second
  // initialises the list in that buffer.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> storage(size);
  auto *list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  InitializeProcThreadAttributeList(list, 1, 0, &size);
  // The handle list limits inheritance to held, even though bInheritHandles is TRUE in the
  // CreateProcessW call.
  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &held, sizeof held, nullptr,
                            nullptr);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  (hold_stderr ? startup.StartupInfo.hStdError : startup.StartupInfo.hStdOutput) = held;
  startup.lpAttributeList = list;
  PROCESS_INFORMATION info{};
  const BOOL started =
      CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT,
                     nullptr, nullptr, &startup.StartupInfo, &info);
  // Once CreateProcessW has returned, the attribute list and this process's copy of held are no
  // longer needed, whether or not the start succeeded.
  DeleteProcThreadAttributeList(list);
  CloseHandle(held);
  if (!started)
    return -1;
  // Both handles are closed at once. The grandchild keeps running, and only its id is returned.
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return static_cast<long>(info.dwProcessId);
}

int holder_main() {
  std::this_thread::sleep_for(std::chrono::hours(1));
  return 0;
}

// The negative code is cast to UINT, so -1 becomes the exit code 4294967295.
void end_with_negative(int code) { ExitProcess(static_cast<UINT>(code)); }
