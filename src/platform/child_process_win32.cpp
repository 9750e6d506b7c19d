// Children on Windows: CreateProcessW hidden in a process group of its own, the command line
// quoted for the C runtime, named pipes whose ends on our side are overlapped (so a read or write
// can be abandoned), "taskkill /T /F" to end the tree, then the child itself.
#include "platform/child_process.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "command_line.h"
#include "platform/os_error.h"
#include "platform/wide_win32.h"

namespace yut {

namespace {

// No console window, and a process group of its own.
constexpr DWORD kHiddenGroup = CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP;
constexpr DWORD kPipeBuffer = 64 * 1024;

HANDLE handle_of(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }
NativeHandle native(HANDLE handle) {
  return handle == nullptr ? kNoHandle : reinterpret_cast<NativeHandle>(handle);
}

std::string last_error() { return os_error_text(static_cast<int>(::GetLastError())); }

// A handle closed on every path out of a function.
class Owned {
public:
  explicit Owned(HANDLE handle = nullptr) : handle_(handle) {}
  Owned(Owned &&other) noexcept : handle_(other.release()) {}
  Owned &operator=(Owned &&other) noexcept {
    if (this != &other) {
      reset();
      handle_ = other.release();
    }
    return *this;
  }
  Owned(const Owned &) = delete;
  Owned &operator=(const Owned &) = delete;
  ~Owned() { reset(); }
  void reset() {
    if (valid()) {
      ::CloseHandle(handle_);
    }
    handle_ = nullptr;
  }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  HANDLE release() { return std::exchange(handle_, nullptr); }

private:
  HANDLE handle_;
};

// Handles are inheritable only while a child is being created, and only the ones listed for
// it reach it; starting children one at a time keeps two starts from inheriting each other's
// handles where the system does not honour the list.
std::mutex &start_lock() {
  static std::mutex lock;
  return lock;
}

struct PipePair {
  PipeEnd ours; // overlapped
  Owned theirs; // for the child; inheritable only while it is being created
};

// A one-instance named pipe: our end reads (`inbound`) or writes, the child's end the other way.
Result<PipePair> make_pipe(bool inbound) {
  static std::atomic<unsigned long> serial{0};
  const std::wstring name = L"\\\\.\\pipe\\yut-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                            std::to_wstring(serial++) + L"-" + std::to_wstring(::GetTickCount64());
  const DWORD direction = inbound ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND;
  HANDLE ours = ::CreateNamedPipeW(
      name.c_str(), direction | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBuffer,
      kPipeBuffer, 0, nullptr);
  if (ours == INVALID_HANDLE_VALUE) {
    return fail(last_error());
  }
  PipePair pair{PipeEnd(native(ours)), Owned()};
  // The child's reading end may set its pipe's mode, which needs the attribute right.
  const DWORD access =
      inbound ? GENERIC_WRITE | FILE_READ_ATTRIBUTES : GENERIC_READ | FILE_WRITE_ATTRIBUTES;
  HANDLE theirs = ::CreateFileW(name.c_str(), access, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (theirs == INVALID_HANDLE_VALUE) {
    return fail(last_error());
  }
  pair.theirs = Owned(theirs);
  return pair;
}

// A manual-reset event for one overlapped operation.
class IoEvent {
public:
  IoEvent() : event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  bool valid() const { return event_.valid(); }
  HANDLE get() const { return event_.get(); }

private:
  Owned event_;
};

// Runs one overlapped read or write to its end. The count moved, or nothing when it failed or
// `cancel` was raised first (the operation is then cancelled and waited for).
template <class Start>
std::optional<DWORD> overlapped_io(HANDLE file, const CancelSignal &cancel, Start start) {
  IoEvent event;
  if (!event.valid()) {
    return std::nullopt;
  }
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  if (!start(&overlapped) && ::GetLastError() != ERROR_IO_PENDING) {
    return std::nullopt;
  }
  const HANDLE waits[2] = {event.get(), handle_of(cancel.wait_handle())};
  const DWORD woke = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  DWORD moved = 0;
  if (woke != WAIT_OBJECT_0) {
    ::CancelIoEx(file, &overlapped);
    ::GetOverlappedResult(file, &overlapped, &moved, TRUE);
    return std::nullopt;
  }
  if (!::GetOverlappedResult(file, &overlapped, &moved, TRUE)) {
    return std::nullopt;
  }
  return moved;
}

// The startup record of a child that receives exactly `handles` (its three standard streams).
class HandleList {
public:
  explicit HandleList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    std::ranges::sort(handles_);
    handles_.erase(std::ranges::unique(handles_).begin(), handles_.end());
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    ready_ =
        ::InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
        ::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                    handles_.size() * sizeof(HANDLE), nullptr, nullptr);
  }
  HandleList(const HandleList &) = delete;
  HandleList &operator=(const HandleList &) = delete;
  ~HandleList() {
    if (list_ != nullptr) {
      ::DeleteProcThreadAttributeList(list_);
    }
  }
  bool ready() const { return ready_; }
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
  std::vector<HANDLE> handles_;
  std::vector<char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  bool ready_ = false;
};

// Starts `program` with `line` hidden in its own group, its standard streams `in`, `out` and
// `err` (inheritable handles), and `environment` (a block, or null for our own).
Result<PROCESS_INFORMATION> start_process(const std::wstring &program, std::wstring line,
                                          wchar_t *environment, HANDLE in, HANDLE out, HANDLE err) {
  std::vector<HANDLE> handles;
  for (HANDLE handle : {in, out, err}) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
      handles.push_back(handle);
    }
  }
  HandleList list(handles);
  if (!list.ready()) {
    return fail(last_error());
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = in;
  startup.StartupInfo.hStdOutput = out;
  startup.StartupInfo.hStdError = err;
  startup.lpAttributeList = list.get();
  PROCESS_INFORMATION info{};
  const DWORD flags = kHiddenGroup | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT;
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, !handles.empty(), flags,
                        environment, nullptr, &startup.StartupInfo, &info)) {
    return fail(last_error());
  }
  ::CloseHandle(info.hThread);
  return info;
}

// The block CreateProcessW takes: "NAME=VALUE" entries, each ended by a NUL, then one more NUL,
// sorted by name ignoring case as the system expects of a block it is given.
std::wstring environment_block(const std::vector<std::string> &entries) {
  std::vector<std::wstring> wide;
  wide.reserve(entries.size());
  for (const auto &entry : entries) {
    wide.push_back(to_wide(entry));
  }
  auto name_of = [](const std::wstring &entry) {
    // A leading "=" belongs to the name (the system's per-drive folders, "=C:=C:\...").
    std::wstring name = entry.substr(0, entry.find(L'=', 1));
    ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
  };
  std::ranges::stable_sort(wide, {}, name_of);
  std::wstring block;
  for (const auto &entry : wide) {
    block += entry;
    block += L'\0';
  }
  block += L'\0';
  return block;
}

// An inheritable duplicate of one of our standard streams, for a child that shares them; null
// when we have none.
Owned shared_std_handle(DWORD which) {
  const HANDLE own = ::GetStdHandle(which);
  HANDLE copy = nullptr;
  if (own == nullptr || own == INVALID_HANDLE_VALUE ||
      !::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
    return Owned();
  }
  return Owned(copy);
}

// "taskkill.exe" /T /F /PID <id> from System32 of SystemRoot, hidden, sharing our standard
// streams, waited for. Its outcome does not matter: the child is terminated next either way.
void run_taskkill(std::int64_t id) {
  const DWORD size = ::GetEnvironmentVariableW(L"SystemRoot", nullptr, 0);
  if (size == 0) {
    return;
  }
  std::wstring root(size, L'\0');
  root.resize(::GetEnvironmentVariableW(L"SystemRoot", root.data(), size));
  const std::wstring program = root + L"\\System32\\taskkill.exe";
  const std::string line =
      command_line(from_wide(program), {"/T", "/F", "/PID", std::to_string(id)});
  std::lock_guard guard(start_lock());
  Owned in = shared_std_handle(STD_INPUT_HANDLE);
  Owned out = shared_std_handle(STD_OUTPUT_HANDLE);
  Owned err = shared_std_handle(STD_ERROR_HANDLE);
  auto started = start_process(program, to_wide(line), nullptr, in.get(), out.get(), err.get());
  if (!started) {
    return;
  }
  Owned process(started->hProcess);
  ::WaitForSingleObject(process.get(), INFINITE);
}

} // namespace

void close_native_handle(NativeHandle &handle) {
  if (handle != kNoHandle) {
    ::CloseHandle(handle_of(handle));
    handle = kNoHandle;
  }
}

Result<CancelSignal> CancelSignal::create() {
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) {
    return fail(last_error());
  }
  CancelSignal signal;
  signal.watched_ = PipeEnd(native(event));
  return signal;
}

void CancelSignal::raise() {
  if (watched_.is_open()) {
    ::SetEvent(handle_of(watched_.handle()));
  }
}

std::vector<std::string> inherited_environment() {
  std::vector<std::string> entries;
  wchar_t *block = ::GetEnvironmentStringsW();
  if (block == nullptr) {
    return entries;
  }
  for (const wchar_t *entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    entries.push_back(from_wide(entry));
  }
  ::FreeEnvironmentStringsW(block);
  return entries;
}

Result<SpawnedChild> spawn_child(const SpawnRequest &request) {
  // The system takes NUL-ended texts: a NUL would silently cut one short.
  auto has_nul = [](std::string_view text) { return text.find('\0') != std::string_view::npos; };
  if (request.program.native().find(L'\0') != std::wstring::npos ||
      std::ranges::any_of(request.args, has_nul) ||
      std::ranges::any_of(request.environment, has_nul)) {
    return fail(os_error_text(ERROR_INVALID_PARAMETER));
  }

  auto output = make_pipe(true);
  if (!output) {
    return fail(output.error());
  }
  auto errors = make_pipe(true);
  if (!errors) {
    return fail(errors.error());
  }
  std::optional<PipePair> input;
  Owned null_input;
  if (request.pipe_input) {
    auto made = make_pipe(false);
    if (!made) {
      return fail(made.error());
    }
    input = std::move(*made);
  } else {
    null_input = Owned(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
    if (!null_input.valid()) {
      return fail(last_error());
    }
  }

  const std::wstring program = request.program.native();
  const std::wstring line = to_wide(command_line(from_wide(program), request.args));
  std::wstring environment = environment_block(request.environment);
  PROCESS_INFORMATION info{};
  {
    std::lock_guard guard(start_lock());
    const HANDLE streams[3] = {input ? input->theirs.get() : null_input.get(), output->theirs.get(),
                               errors->theirs.get()};
    // Inheritable only while this child is created, so no other start can take them along.
    for (HANDLE stream : streams) {
      ::SetHandleInformation(stream, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    auto started =
        start_process(program, line, environment.data(), streams[0], streams[1], streams[2]);
    for (HANDLE stream : streams) {
      ::SetHandleInformation(stream, HANDLE_FLAG_INHERIT, 0);
    }
    if (!started) {
      return fail(started.error());
    }
    info = *started;
  }

  SpawnedChild spawned;
  spawned.child.id_ = info.dwProcessId;
  spawned.child.exit_handle_ = native(info.hProcess);
  spawned.output = std::move(output->ours);
  spawned.errors = std::move(errors->ours);
  if (input) {
    spawned.input = std::move(input->ours);
  }
  // The child's ends close here, in this process, as `output`, `errors` and `input` go.
  return spawned;
}

Result<bool> child_exited(ChildProcess &child) {
  if (child.reaped_) {
    return true;
  }
  switch (::WaitForSingleObject(handle_of(child.exit_handle_), 0)) {
  case WAIT_OBJECT_0:
    return true;
  case WAIT_TIMEOUT:
    return false;
  default:
    return fail(last_error());
  }
}

void wait_for_exit(ChildProcess &child, std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  const auto left = deadline - steady_clock::now();
  if (left <= steady_clock::duration::zero() || child.reaped_) {
    return;
  }
  const auto millis = duration_cast<milliseconds>(left).count() + 1;
  ::WaitForSingleObject(handle_of(child.exit_handle_),
                        static_cast<DWORD>(std::min<long long>(millis, INFINITE - 1)));
}

std::optional<std::int32_t> reap_child(ChildProcess &child) {
  if (child.reaped_) {
    return child.code_;
  }
  const HANDLE process = handle_of(child.exit_handle_);
  ::WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  // Codes of 0x80000000 and above read as negative numbers, as the system's own tools show them.
  if (::GetExitCodeProcess(process, &code)) {
    child.code_ = static_cast<std::int32_t>(code);
  } else {
    child.code_.reset();
  }
  child.reaped_ = true;
  close_native_handle(child.exit_handle_);
  return child.code_;
}

void kill_tree(ChildProcess &child) {
  if (child.reaped_ || child.exit_handle_ == kNoHandle) {
    return;
  }
  // While we hold the child's handle its id cannot be reused, so taskkill reaches this tree.
  run_taskkill(child.id_);
  ::TerminateProcess(handle_of(child.exit_handle_), 1);
  reap_child(child);
}

std::size_t read_pipe(PipeEnd &pipe, std::span<char> buffer, const CancelSignal &cancel) {
  const HANDLE file = handle_of(pipe.handle());
  const DWORD size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), MAXDWORD));
  for (;;) {
    const auto got = overlapped_io(file, cancel, [&](OVERLAPPED *overlapped) {
      return ::ReadFile(file, buffer.data(), size, nullptr, overlapped);
    });
    if (!got) {
      return 0;
    }
    // A zero-byte write by the child completes a read with nothing: not the end.
    if (*got > 0) {
      return *got;
    }
  }
}

std::optional<std::size_t> read_pipe_now(PipeEnd &pipe, std::span<char> buffer) {
  const HANDLE file = handle_of(pipe.handle());
  DWORD available = 0;
  if (!::PeekNamedPipe(file, nullptr, 0, nullptr, &available, nullptr)) {
    return 0; // the writer is gone and nothing is left, or the pipe failed
  }
  if (available == 0) {
    return std::nullopt;
  }
  IoEvent event;
  if (!event.valid()) {
    return 0;
  }
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  const DWORD size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), available));
  // The bytes the peek saw are there already, so this read completes without waiting.
  if (!::ReadFile(file, buffer.data(), size, nullptr, &overlapped) &&
      ::GetLastError() != ERROR_IO_PENDING) {
    return 0;
  }
  DWORD moved = 0;
  if (!::GetOverlappedResult(file, &overlapped, &moved, TRUE)) {
    return 0;
  }
  return moved;
}

void write_pipe(PipeEnd &pipe, std::string_view bytes, const CancelSignal &cancel) {
  const HANDLE file = handle_of(pipe.handle());
  while (!bytes.empty()) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    const auto put = overlapped_io(file, cancel, [&](OVERLAPPED *overlapped) {
      return ::WriteFile(file, bytes.data(), size, nullptr, overlapped);
    });
    if (!put || *put == 0) {
      return;
    }
    bytes.remove_prefix(*put);
  }
}

} // namespace yut
