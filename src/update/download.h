// The updater's view of HTTPS: one GET whose body arrives in pieces, under a total limit and a
// limit on the wait for the next bytes. The Qt adapter implements it; the tests use a fake.
#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace yut {

struct FetchLimits {
  std::optional<std::chrono::milliseconds> total; // the whole transfer; nullopt: none
  std::chrono::milliseconds stall{0};             // the longest wait for the next bytes
};

struct FetchHandlers {
  // Once, when the answer's headers are in: the length it announces (nullopt when none).
  std::function<Result<void>(std::optional<std::uint64_t> length)> started;
  // Each piece of the body as it arrives.
  std::function<Result<void>(std::string_view bytes)> received;
};

// Why a transfer ended early. `Refused`: a handler failed (its text is kept); `Failed`: the
// network, the TLS check or the server (the text says which).
struct FetchError {
  enum class Kind { Failed, Refused, Timeout, Stalled };
  Kind kind = Kind::Failed;
  std::string text;
};

class Downloader {
public:
  virtual ~Downloader() = default;
  // GETs `url` (https only; redirects only to https). Succeeds when the server answered 200 and
  // the whole body was handed over; a handler's failure ends the transfer at once.
  virtual std::expected<void, FetchError> fetch(const std::string &url, const FetchLimits &limits,
                                                const FetchHandlers &handlers) = 0;
};

} // namespace yut
