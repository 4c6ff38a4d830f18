// Tests of the record checks: each failure's two report lines (file,
// header, routine, line) and its stop message and exit status.
#include "har/record_checks.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/testing_child.h"
#include "har/har_test_support.h"

namespace hv {
namespace {

using testing_child::read_captured;

class RecordChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    dir = hartest::scratch_dir();
    path = dir + "/data.har";
    hartest::open_stream(61, path);
  }
  void TearDown() override { hartest::close_unit(61); }
  std::string dir, path;
};

TEST_F(RecordChecks, ReadFailuresReportFileHeaderRoutineAndLine) {
  struct Case {
    const char* tag;
    int ios;
    std::int32_t len, len1;
    std::string blanks;
    const char* message;
  };
  const Case cases[] = {
      {"err", 5, 8, 8, "    ", "E-Error in read"},
      {"eof", -1, 8, 8, "    ", "E-End of file during read"},
      {"len", 0, 8, 12, "    ", "E-Record length mismatch"},
      {"blank", 0, 8, 8, "  x ", "E-Nonblank at start of record"},
      // A status error is reported before a mismatch, a mismatch before blanks.
      {"order", 0, 8, 9, "xxxx", "E-Record length mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    set_error_info(61, "AB  ");
    // A damaged file is a data error: exit status 1, no internal-error banner.
    HV_EXPECT_EXIT_CAPTURED(check_read("parse_main_header", 193, c.ios, c.len, c.len1, c.blanks), 1, c.tag);
    // The file name stands whole between the optional breaks around it.
    const std::string out = read_captured(c.tag).out;
    EXPECT_NE(out.find(" %%Error-Encountered error while reading file "), std::string::npos) << out;
    EXPECT_NE(out.find("\"" + fio::full_name(path) + "\""), std::string::npos) << out;
    EXPECT_NE(out.find("at header \"AB\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n          This happened in routine parse_main_header at line 193\n"), std::string::npos)
        << out;
    EXPECT_NE(read_captured(c.tag).out.find(c.message), std::string::npos) << read_captured(c.tag).out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
  }
}

// A reader's end check (records that do not add up) names the file and
// header, the routine's line only when one is given, and keeps its text.
TEST_F(RecordChecks, DamagedRecordsStopAsADataError) {
  set_error_info(61, "CD");
  HV_EXPECT_EXIT_CAPTURED(report_damaged("read_Headerd_d", "Nrec /= 0 at end of write"), 1, "end");
  std::string out = read_captured("end").out;
  EXPECT_NE(out.find("\"" + fio::full_name(path) + "\""), std::string::npos) << out;
  EXPECT_NE(out.find("at header \"CD\""), std::string::npos) << out;
  EXPECT_EQ(out.find("This happened in routine"), std::string::npos) << out;
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE:read_Headerd_d)\n (E-Nrec /= 0 at end of write)"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;

  HV_EXPECT_EXIT_CAPTURED(report_damaged("skip_data_block_v3", "nrec problem", 264), 1, "line");
  out = read_captured("line").out;
  EXPECT_NE(out.find("This happened in routine skip_data_block_v3 at line 264"), std::string::npos) << out;
  EXPECT_NE(out.find("(E-nrec problem)"), std::string::npos) << out;
}

TEST_F(RecordChecks, PassingChecksReturn) {
  set_error_info(61, "X");
  check_read("r", 1, 0, 16, 16, "    ");
  check_read("r", 1, 0, 4, 4, "");  // no blank field: never fails the blank test
  check_write("w", 2, 0);
  check_write("w", 2, -1);  // only a positive status is a write failure
  SUCCEED();
}

TEST_F(RecordChecks, HeaderNotYetKnownAndWriteFailure) {
  set_error_info(61, "To be identified");
  HV_EXPECT_EXIT_CAPTURED(check_read("parse_next_header", 159, -1, 0, 0, ""), 1, "tbi");
  EXPECT_NE(read_captured("tbi").out.find("at header \"To be identified\""), std::string::npos);

  // A write the device refused is a write error with the system's reason
  // (exit 1); any other failure of a write is the program's (exit 4).
  struct Case {
    const char* tag;
    int ios;
    int status;
    const char* reason;  // nullptr: no reason line
  } cases[] = {
      {"nospace", ENOSPC, 1, "No space left on device"},
      {"toolarge", EFBIG, 1, "File too large"},
      {"ioerror", EIO, 1, "Input/output error"},
      {"layer", fio::ios_record_too_long, 4, nullptr},
  };
  set_error_info(61, "WXYZ");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    HV_EXPECT_EXIT_CAPTURED(check_write("write_header_v3", 133, c.ios), c.status, c.tag);
    const std::string out = read_captured(c.tag).out;
    EXPECT_NE(out.find(" %%Error-Encountered error while writing file "), std::string::npos) << out;
    EXPECT_NE(out.find("\"" + fio::full_name(path) + "\""), std::string::npos) << out;
    EXPECT_NE(out.find("at header \"WXYZ\""), std::string::npos) << out;
    EXPECT_NE(out.find("This happened in routine write_header_v3 at line 133"), std::string::npos);
    EXPECT_NE(out.find("(E-Error in write)"), std::string::npos) << out;
    EXPECT_EQ(out.find("internal program error") != std::string::npos, c.status == 4) << out;
    if (c.reason) {
      EXPECT_NE(out.find(std::string("The system's reason: ") + c.reason), std::string::npos) << out;
    }
  }
}

TEST_F(RecordChecks, CorruptDataIsADataError) {
  set_error_info(61, "ABCD");
  HV_EXPECT_EXIT_CAPTURED(report_corrupt("read_header_r_r_full", 146, "count beyond the record"), 1, "bad");
  const std::string out = read_captured("bad").out;
  EXPECT_NE(out.find("This happened in routine read_header_r_r_full at line 146"), std::string::npos);
  EXPECT_NE(out.find("E-Corrupted data: count beyond the record"), std::string::npos) << out;
}

}  // namespace
}  // namespace hv
