// Tests of the unit bindings and record writes.
#include "sys/unit_io.h"

#include "sys/fileio.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hv::unit_io {
namespace {

// Sends lines to a stream bound by attach_file and to a file opened through the file layer, then
// checks how write_record ends the run on failure. The file tests detach or close their unit
// before reading back, because buffered text need not have reached the disk earlier. Unit 78 stays
// unconnected to provoke the first failure.
TEST(UnitIo, WritesRecordsToAnAttachedFile) {
  const auto path = std::filesystem::temp_directory_path() / ("unit_io_test_" + std::to_string(::getpid()));
  ASSERT_TRUE(attach_file(77, path.string()));
  EXPECT_TRUE(is_attached(77));
  EXPECT_EQ(write_line(77, "first"), 0);
  // An empty text is still a record and leaves a bare newline.
  write_record(77, "");
  detach(77);
  EXPECT_FALSE(is_attached(77));
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "first\n\n");
  std::filesystem::remove(path);
  EXPECT_EQ(write_line(77, "x"), EBADF);
  EXPECT_EQ(stream_of(6), stdout);
  EXPECT_EQ(stream_of(0), stderr);
}

TEST(UnitIo, WritesToFilesOfTheFileLayer) {
  const auto path = std::filesystem::temp_directory_path() / ("unit_io_fio_" + std::to_string(::getpid()));
  fio::OpenSpec spec;
  spec.unit = 79;
  spec.name = path.string();
  spec.status = fio::Status::replace;
  ASSERT_EQ(fio::open(spec), 0);
  EXPECT_EQ(write_line(79, "via the file layer"), 0);
  ASSERT_EQ(fio::close(79, fio::Disposal::keep), 0);
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "via the file layer\n");
  std::filesystem::remove(path);
}

TEST(UnitIoDeath, FailedWritesEndTheRun) {
  // The threadsafe style starts the test program anew for the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(write_record(78, "x"), ::testing::ExitedWithCode(2), "unit 78");
  EXPECT_EXIT(
      {
        fio::state().fault = [](fio::Op op, int unit, std::string_view) {
          // Fails only writes to unit 6; as the hook is installed inside the child, the parent's
          // terminal output is unaffected.
          return op == fio::Op::write && unit == kTerminalUnit ? fio::ios_injected : 0;
        };
        write_record(kTerminalUnit, "x");
      },
      ::testing::ExitedWithCode(2), "unit 6");
}

}  // namespace
}  // namespace hv::unit_io
