// Tests of the direct-access record routines at the record widths the
// system uses: 4-character cells, 12-character names and 52-character
// element records.
#include "sys/token_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/testing_child.h"
#include "sys/fileio.h"

namespace hv {
namespace {

// Writes records out of order by number, reads them back, and then compares the bytes on disk with
// the texts written. The loop body runs once per record width on unit 73, replacing the file at
// open and removing it at close, so no pass depends on the one before. The failing calls end the
// process, so they run under the exit-capturing macro and their output is checked afterwards.
std::string bytes_of(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(TokenRecords, RecordsByNumberAtEachWidth) {
  testing_child::start_run_state();
  for (const std::size_t width : {4u, 12u, 52u}) {
    SCOPED_TRACE(width);
    const std::string name =
        (std::filesystem::path(HV_BINARY_DIR) / ("token_records" + std::to_string(width) + ".da")).string();
    fio::OpenSpec s;
    s.unit = 73;
    s.name = name;
    s.status = fio::Status::replace;
    s.access = fio::Access::direct;
    s.form = fio::Form::unformatted;
    s.recl = static_cast<std::int64_t>(width);
    ASSERT_EQ(fio::open(s), 0);
    std::string e(70, ' ');
    const std::string third = std::string(width - 1, 'c') + "3";
    const std::string first = std::string(width - 1, 'a') + "1";
    mqptrc(73, 3, third, e);
    mqptrc(73, 1, first, e);
    std::string rec(width, ' ');
    mqgtrc(73, 3, rec, e);
    EXPECT_EQ(rec, third);
    mqgtrc(73, 1, rec, e);
    EXPECT_EQ(rec, first);
    // A shorter text takes the first characters of the record.
    std::string head(2, ' ');
    mqgtrc(73, 3, head, e);
    EXPECT_EQ(head, "cc");
    // The unit is still open, and bytes_of reads through a separate stream, so buffered records
    // must be pushed out first.
    fio::flush(73);
    const std::string file = bytes_of(name);
    // Record n starts at byte (n - 1) * width, so record 3 sets the size although record 2 was not
    // written: at width 12 the file has 36 bytes and record 3 starts at 24.
    ASSERT_EQ(file.size(), 3 * width);
    EXPECT_EQ(file.substr(0, width), first);
    EXPECT_EQ(file.substr(2 * width), third);
    HV_EXPECT_EXIT_CAPTURED(mqgtrc(73, 9, rec, e), 1, "rd");
    EXPECT_NE(testing_child::read_captured("rd").out.find("E-Read error"), std::string::npos);
    HV_EXPECT_EXIT_CAPTURED(mqptrc(73, 2, std::string(width + 1, 'x'), e), 1, "wr");
    EXPECT_NE(testing_child::read_captured("wr").out.find("E-WRITE ERROR"), std::string::npos);
    fio::close(73, fio::Disposal::remove);
  }
}

}  // namespace
}  // namespace hv
