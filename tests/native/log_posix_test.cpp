// The log's rules that only POSIX can show: FIFOs, devices and symbolic links where the log
// should be.
#include "log.h"
#include "platform/append.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace yut {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::string read_file(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A FIFO, a device or a folder where the log should be: the record is lost like any failed write,
// and the writer never waits (opening a FIFO for writing would wait for a reader for ever).
TEST(WriteLogFile, WritesOnlyToARegularFileAndNeverBlocks) {
  TempDir temp;
  const fs::path fifo = temp.path() / "fifo.log";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = temp.path() / "folder.log";
  fs::create_directory(folder);
  const fs::path device = temp.path() / "device.log";
  fs::create_symlink("/dev/null", device);

  for (const fs::path &target : {fifo, folder, device}) {
    auto write = std::async(std::launch::async, [&] { return append_to_file(target, "x\n"); });
    if (write.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Let the stuck writer go before failing, or the test could not end.
      const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK);
      write.wait();
      ::close(reader);
      FAIL() << "the write to " << target << " blocked";
    }
    const auto written = write.get();
    ASSERT_FALSE(written) << target;
    EXPECT_THAT(written.error(), HasSubstr(target.string())) << target;
  }

  // A FIFO that has a reader is refused too: nothing reaches the reader.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(append_to_file(fifo, "x\n").error(), "open " + fifo.string() + ": not a regular file");
  write_log_file(fifo, "{\"n\":1}");
  char byte;
  EXPECT_EQ(::read(reader, &byte, 1), 0);
  ::close(reader);

  const fs::path link = temp.path() / "link.log";
  fs::create_symlink(temp.path() / "real.log", link);
  ASSERT_TRUE(append_to_file(link, "kept\n"));
  EXPECT_EQ(read_file(temp.path() / "real.log"), "kept\n");
}

} // namespace
} // namespace yut
