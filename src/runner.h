// The child-process runner: starts one program as a hidden child in a process group of its own,
// feeds its standard input, hands every line of its standard output to a callback while it runs,
// collects both output streams, and ends the child's whole tree when a limit runs out.
//
// A run is synchronous: it occupies the calling thread until the child has exited or a limit has
// run out, and it uses up to three pooled worker threads (stdout reader, stderr collector, and a
// stdin writer when input is given). Every worker has finished with the run when it returns.
// Runs keep no state and may overlap freely.
#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text_pieces.h"

namespace yut {

// The limits of one run.
struct CallTimeouts {
  // The overall limit, counted from before the child is created.
  std::chrono::milliseconds total{0};
  // The longest wait for the next line of standard output; absent = no stall limit.
  std::optional<std::chrono::milliseconds> stall;
};

// Receives each line of standard output, without its line end (every trailing CR and LF
// removed), on the thread that called the run. The text is valid only during the call. While
// it runs no limit takes effect; it must not throw (if it does, the run ends the child's tree
// and lets the exception through).
using LineSink = std::function<void(std::string_view line)>;

// Environment pairs for a child: each is added to the inherited environment and replaces an
// inherited variable whose name is equal ignoring case.
using EnvPairs = std::vector<std::pair<std::string, std::string>>;

// The result of a run that saw its child exit.
struct ProcessOutput {
  // Every line of standard output as read, line ends included, decoded line by line (lossy UTF-8),
  // in the pieces it was read in.
  TextPieces stdout_text;
  // The whole standard error, decoded as one piece.
  std::string stderr_text;
  // The child's exit status; absent when a signal ended it.
  std::optional<std::int32_t> code;
};

// The failure of a run.
struct RunError {
  enum class Kind {
    // The child could not be started, or asking whether it has exited failed: the program
    // itself may be missing or broken. `text` says why: the system's message followed by
    // " (os error N)".
    Failed,
    // A worker thread for the child's streams could not be started ("failed to spawn thread:
    // ..."): the system is short of threads, the program is not at fault. The child that was
    // started has been ended with its tree.
    NoThread,
    // The overall limit ran out; the child's tree has been ended.
    Timeout,
    // No line of standard output came within the stall limit while the overall limit had not
    // run out; the child's tree has been ended.
    Stalled,
  };
  Kind kind = Kind::Failed;
  std::string text; // empty for Timeout and Stalled

  friend bool operator==(const RunError &, const RunError &) = default;
};

using RunResult = std::expected<ProcessOutput, RunError>;

// Runs `program` (by its path; never searched for along PATH) with `args` after its name.
// `input`, when present (even empty), is written to the child's standard input through a pipe
// that is then closed; when absent the child reads from the null device.
RunResult run_process(const std::filesystem::path &program, const std::vector<std::string> &args,
                      const EnvPairs &env, const std::optional<std::string> &input,
                      const CallTimeouts &limits, const LineSink &sink);

// The same run without a stall limit (the installation check's version probe).
RunResult run_process_probe(const std::filesystem::path &program,
                            const std::vector<std::string> &args, const EnvPairs &env,
                            const std::optional<std::string> &input,
                            std::chrono::milliseconds total, const LineSink &sink);

// The rules the runner is built from, public so they can be tested on their own.

// The child's environment block ("NAME=VALUE" entries): the inherited entries whose name equals
// no pair's name ignoring ASCII case, in their order, then the pairs in theirs.
std::vector<std::string> merge_environment(const std::vector<std::string> &inherited,
                                           const EnvPairs &pairs);

// A line without every CR and LF at its end ("a\r\r\n" gives "a").
std::string_view strip_line_end(std::string_view line);

} // namespace yut
