// What the test helper programs need from the operating system, the same on every system: the
// arguments as UTF-8 the way the C runtime split them, raw standard streams (no line-end
// translation), and a few process facts.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The arguments after the program's name, as UTF-8.
std::vector<std::string> helper_args(int argc, char **argv);

// Standard output and standard error pass bytes unchanged (an LF stays an LF).
void raw_output();

// Writes all of `bytes` to standard output (1) or standard error (2); false on a failure.
bool write_stream(int stream, std::string_view bytes);

// Reads what standard input has, blocking; 0 at its end or on a failure.
std::size_t read_input(char *buffer, std::size_t size);

// "pipe", "null" (the null device), "closed" or "other".
std::string input_kind();

// Closes standard output and standard error.
void close_output_streams();

long own_pid();
std::string own_path();

// This process's environment, "NAME=VALUE" entries as UTF-8.
std::vector<std::string> environment_entries();

// Starts a grandchild that sleeps an hour holding only standard output (or only standard error)
// open. Its process id, or -1. A helper that uses it runs `holder_main` when its first argument
// is kHolderArg.
inline constexpr std::string_view kHolderArg = "--holder";
long start_holder(bool hold_stderr);
int holder_main();

// Ends the process with a negative status: on POSIX by the signal -code, on Windows with the
// code as the system's unsigned 32-bit exit code.
[[noreturn]] void end_with_negative(int code);
