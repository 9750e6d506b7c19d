// File operations on Windows through the wide APIs; names cross this layer as UTF-8.
#include "platform/fs.h"

#include <windows.h>

#include <utility>

#include "platform/os_error.h"
#include "platform/wide_win32.h"

namespace yut {

namespace {

// GetLastError only holds the failing call's code until the next system call, so this must run
// right after it.
std::string last_error() { return os_error_text(static_cast<int>(::GetLastError())); }

// A missing parent folder counts as missing just like a missing file.
FileError last_file_error() {
  const DWORD code = ::GetLastError();
  return FileError{os_error_text(static_cast<int>(code)),
                   code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND};
}

// Windows counts 100-nanosecond ticks from 1601; this many of them lie before 1970.
constexpr std::int64_t kTicksBefore1970 = 116'444'736'000'000'000;

// Owns a HANDLE and closes it when it goes out of scope; INVALID_HANDLE_VALUE, which CreateFileW
// returns on failure, means there is nothing to close.
class Handle {
public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle &) = delete;
  Handle &operator=(const Handle &) = delete;
  ~Handle() {
    if (valid()) {
      ::CloseHandle(handle_);
    }
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
  HANDLE handle_;
};

// The share flags let other processes read, write, delete or rename the file while it is open.
// OPEN_EXISTING makes a missing file fail rather than be created.
HANDLE open_for_reading(const std::filesystem::path &file, DWORD flags = 0) {
  return ::CreateFileW(file.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

Result<void> write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    // WriteFile takes a DWORD count, so each call sends at most 1 GiB: a 3 GiB buffer goes out in
    // at least three calls.
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
    if (!::WriteFile(file, bytes.data(), size, &written, nullptr)) {
      return fail(last_error());
    }
    // Only the bytes reported as written are dropped; the loop sends the rest.
    bytes.remove_prefix(written);
  }
  return {};
}

} // namespace

Result<FileStat> stat_path(const std::filesystem::path &path) {
  // Opening the path (a folder needs the backup flag) follows links to their target.
  Handle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    return fail(last_error());
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.get(), &info)) {
    return fail(last_error());
  }
  FileStat stat;
  stat.is_dir = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // A device opened through this path is neither a folder nor a regular file.
  stat.is_regular = !stat.is_dir && (info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0;
  // Joins the two 32-bit halves: high 1 and low 5 give 4,294,967,301 bytes.
  stat.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  const std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
      info.ftLastWriteTime.dwLowDateTime);
  const std::int64_t since_1970 = ticks - kTicksBefore1970;
  // Floor division, so a time before 1970 keeps its nanoseconds in 0 to 999,999,999.
  std::int64_t seconds = since_1970 / 10'000'000;
  std::int64_t rest = since_1970 % 10'000'000;
  if (rest < 0) {
    rest += 10'000'000;
    --seconds;
  }
  stat.modified_seconds = seconds;
  // One tick is 100 ns, so 5,000,000 ticks give 500,000,000 ns.
  stat.modified_nanos = static_cast<std::uint32_t>(rest * 100);
  return stat;
}

Result<void> copy_file_replacing(const std::filesystem::path &from,
                                 const std::filesystem::path &to) {
  // The system's copy carries the attributes along; its handles are never inherited.
  if (!::CopyFileW(from.c_str(), to.c_str(), FALSE)) {
    return fail(last_error());
  }
  return {};
}

std::expected<void, FileError> rename_replacing(const std::filesystem::path &from,
                                                const std::filesystem::path &to) {
  // A running program can be renamed (not deleted), which is how an installed copy in use is
  // moved aside.
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return std::unexpected(last_file_error());
  }
  return {};
}

std::expected<void, FileError> remove_file(const std::filesystem::path &file) {
  if (!::DeleteFileW(file.c_str())) {
    return std::unexpected(last_file_error());
  }
  return {};
}

Result<void> write_whole_file(const std::filesystem::path &file, std::string_view bytes) {
  // CREATE_ALWAYS empties an existing file or creates a new one. While it is being written, others
  // may read or delete it but not write to it. The Handle closes it on return.
  Handle target(::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!target.valid()) {
    return fail(last_error());
  }
  return write_all(target.get(), bytes);
}

Result<std::vector<std::string>> list_folder(const std::filesystem::path &folder) {
  WIN32_FIND_DATAW entry{};
  // The "*" pattern matches every entry, and the first match is already placed in entry.
  HANDLE search = ::FindFirstFileW((folder / L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return fail(last_error());
  }
  std::vector<std::string> names;
  DWORD error = ERROR_SUCCESS;
  // A do-while, because the first entry arrives from FindFirstFileW before the loop.
  // ERROR_NO_MORE_FILES from FindNextFileW is the normal end.
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") {
      // Names come back from the system as UTF-16 and leave this layer as UTF-8.
      names.push_back(from_wide(name));
    }
  } while (::FindNextFileW(search, &entry) || (error = ::GetLastError()) != ERROR_NO_MORE_FILES);
  ::FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    return fail(os_error_text(static_cast<int>(error)));
  }
  return names;
}

std::uint64_t current_process_id() { return ::GetCurrentProcessId(); }

bool process_running(std::uint64_t pid) {
  // OpenProcess takes a DWORD, so an id above MAXDWORD cannot name a process, and 0 is ruled out
  // as well.
  if (pid == 0 || pid > MAXDWORD) {
    return false;
  }
  // SYNCHRONIZE is the right the zero-timeout wait below needs. A process's handle becomes
  // signaled when it exits, so WAIT_TIMEOUT means it is still running.
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                                       static_cast<DWORD>(pid));
  if (process == nullptr) {
    // A process we may not open exists all the same.
    return ::GetLastError() == ERROR_ACCESS_DENIED;
  }
  // A process that has ended stays openable while anyone holds a handle to it.
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

Result<ReadFile> ReadFile::open(const std::filesystem::path &file) {
  const HANDLE handle = open_for_reading(file);
  if (handle == INVALID_HANDLE_VALUE) {
    return fail(last_error());
  }
  // The HANDLE is kept as the integer NativeHandle.
  return ReadFile(reinterpret_cast<NativeHandle>(handle));
}

ReadFile::ReadFile(ReadFile &&other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}

// The handle held now is closed before the other object's is taken over; a self-move changes
// nothing.
ReadFile &ReadFile::operator=(ReadFile &&other) noexcept {
  if (this != &other) {
    if (handle_ != kNoHandle) {
      ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    }
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

ReadFile::~ReadFile() {
  if (handle_ != kNoHandle) {
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  }
}

Result<std::size_t> ReadFile::read(char *buffer, std::size_t size) {
  DWORD got = 0;
  // The same 1 GiB cap applies as for writing. A read can return fewer bytes than asked, and 0 at
  // end of file.
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, wanted, &got, nullptr)) {
    return fail(last_error());
  }
  return static_cast<std::size_t>(got);
}

} // namespace yut
