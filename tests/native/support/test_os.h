// What the native tests need from the operating system, the same on every system.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace yut::test {

// A test helper program by its name (the system's executable suffix added).
std::filesystem::path helper_program(std::string_view name);

// Sets or removes a variable of this process's environment (an empty value is a value).
void set_env(const std::string &name, const std::string &value);
void unset_env(const std::string &name);

long own_pid();

// Sets a file's last-write time (seconds since the Unix epoch, may be negative, plus nanoseconds).
bool set_modified(const std::filesystem::path &file, long long seconds, long nanos);

// The number of this process's threads.
int thread_count();

// Whether the process is dead (gone, or exited and not yet reaped). Waits a while: a killed
// process takes a moment to die.
bool process_gone(const std::string &pid);

// Ends a process left over by a test (a failed one); nothing when it is gone.
void end_process(const std::string &pid);

// The system's code for an invalid argument (EINVAL, ERROR_INVALID_PARAMETER).
int invalid_argument_code();

// Whether a path's name is bytes (POSIX) rather than UTF-16 text (Windows).
bool paths_are_bytes();

// Whether a program's file can be deleted while it runs (POSIX yes, Windows no).
bool running_programs_can_be_deleted();

// Whether symbolic links can be made here (Wine cannot make them).
bool can_make_symlinks();

// Whether the tests run under Wine, whose taskkill cannot end a tree (it has no /T).
bool under_wine();

} // namespace yut::test
