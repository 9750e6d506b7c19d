/*
 * Checks two DevTools rules. devtools_listen_address turns YUT_DEVTOOLS_PORT into a loopback
 * address only for a plain decimal port from 1 to 65535. without_remote_debugging strips every
 * remote-debugging switch from a browser argument string and keeps the rest.
 */
#include <gtest/gtest.h>

#include "devtools.h"

namespace yut {
namespace {

// The address, or "(none)" when DevTools stay closed, or the error text.
std::string listen(const char *port) {
  // The result is an expected holding an optional: an error for a bad value, an empty optional
  // when no port is set, or the address text.
  const auto address = devtools_listen_address(port);
  if (!address) {
    return address.error();
  }
  return address->value_or("(none)");
}

TEST(DevToolsAddress, OnlyLoopbackAndOnlyWhenAsked) {
  EXPECT_EQ(listen(nullptr), "(none)");
  EXPECT_EQ(listen(""), "(none)");
  EXPECT_EQ(listen("9222"), "127.0.0.1:9222");
  EXPECT_EQ(listen("1"), "127.0.0.1:1");
  // Leading zeros are accepted: "065535" reads as 65535, the upper bound, while "65536" and "0"
  // are in the refused list below.
  EXPECT_EQ(listen("065535"), "127.0.0.1:65535");
  // Signs, surrounding spaces, trailing letters and a host part are all refused, and the error
  // quotes the raw value.
  for (const char *bad : {"0", "65536", "99999999999", "-1", "+9222", " 9222", "9222 ", "92x",
                          "0.0.0.0:9222", "abc"}) {
    EXPECT_EQ(listen(bad), std::string("YUT_DEVTOOLS_PORT is not a port number: ") + bad);
  }
}

TEST(DevToolsFlags, RemoteDebuggingSwitchesAreDropped) {
  const std::pair<const char *, const char *> cases[] = {
      {"", ""},
      {"--remote-debugging-port=9222", ""},
      {"--remote-debugging-address=0.0.0.0 --remote-debugging-port=9222", ""},
      {"--no-sandbox  -remote-debugging-port=1 --REMOTE-DEBUGGING-PIPE --disable-gpu",
       "--no-sandbox --disable-gpu"},
      {"--process-per-site", "--process-per-site"},
      {"--user-agent=remote-debugging-port", "--user-agent=remote-debugging-port"},
  };
  for (const auto &[in, out] : cases) {
    // The mixed case shows that the switch name matches whatever its case or number of dashes,
    // that the survivors are rejoined with single spaces, and that a value merely containing the
    // words stays.
    EXPECT_EQ(without_remote_debugging(in), out) << in;
  }
}

} // namespace
} // namespace yut
