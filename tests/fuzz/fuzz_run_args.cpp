// The arguments of "yut" and "yut_stream" as a page sends them, read as the shell reads them: a
// request it accepts has a time limit within its bounds, and the rules that judge it take any
// argument vector.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "allowlist.h"
#include "fuzz_check.h"
#include "invoke.h"
#include "json_depth.h"

namespace {

void judge(const yut::CallRequest &request) {
  (void)yut::check_window("popover", request.args, "main");
  (void)yut::validate_args(request.args);
  (void)yut::subcommand_of(request.args);
  (void)yut::is_read_only(request.args);
  const auto language = yut::check_language(request.lang);
  FUZZ_CHECK(language.has_value() ==
             (!request.lang || *request.lang == "zh" || *request.lang == "en"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using std::chrono::seconds;
  const auto value =
      yut::parse_page_json(std::string_view(reinterpret_cast<const char *>(data), size));
  if (!value) {
    return 0;
  }
  if (const auto call = yut::read_call_request("main", *value)) {
    FUZZ_CHECK(!call->id);
    FUZZ_CHECK(call->limits.total >= seconds(1) && call->limits.total <= seconds(300));
    judge(*call);
  }
  if (const auto stream = yut::read_stream_request("popover", *value)) {
    FUZZ_CHECK(stream->id.has_value());
    FUZZ_CHECK(stream->limits.total > seconds(0));
    judge(*stream);
  }
  return 0;
}
