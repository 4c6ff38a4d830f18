// Program-level test of the file layer's records written and read through
// the character put and get: the creation record, a time-and-date stamp and
// the reserved header XXWT on a Header Array file, reopened through the
// file opener and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/header_lists.h"
#include "har/hvflwt.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {
namespace {

class HaDataHooks : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    hvbas1().putcv_write_log_report = true;
    std::string e(70, ' ');
    hvseha("on", e);
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(HaDataHooks, CreationRecordStampAndWriteStyle) {
  const std::string stamp = tf_fit("16-DEC-2026 10:11:12", 40);
  std::int32_t u = open_header_file("records.har", "new");
  const std::string written = filetest::terminal_of([&] {
    wrcref(u, "TESTPROG  a test program", "header", e_);
    wrtmdt(u, "unformatted", stamp, "XXTD", "Time and date of the run", e_);
    wrtmdt(u, "unformatted", stamp, "TMDT", "Time and date shown", e_);
    std::string wt = "ha";
    hvflwt("wr", u, wt, e_);
  });
  // The reserved headers are written silently; the stamp under an ordinary
  // name echoes.
  EXPECT_EQ(written, " 1 character strings, each of length 40 written. Header \"TMDT\".\n");
  EXPECT_TRUE(hvbas1().putcv_write_log_report);
  close_keep(u);

  u = open_header_file("records.har", "old");
  std::vector<std::string> heads(10, std::string(40, ' '));
  std::int32_t nhead = 0;
  lsthd2(u, false, true, 10, "MMHEAD", heads, nhead, e_);
  ASSERT_EQ(nhead, 6);
  const char* names[] = {"XXCR", "XXCD", "XXCP", "XXTD", "TMDT", "XXWT"};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(tf_trim(heads[k]), names[k]);

  const std::string shown = filetest::terminal_of([&] { rcrepw(u, "header", true, 0, e_); });
  EXPECT_NE(shown.find("TESTPROG  a test program"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[The program which created this file was compiled with"), std::string::npos) << shown;
  bool found = false;
  std::string tmdate(40, ' ');
  std::string lname(70, ' ');
  rdtmdt(u, "unformatted", "XXTD", found, tmdate, lname, e_);
  EXPECT_TRUE(found);
  EXPECT_EQ(tmdate, stamp);
  EXPECT_EQ(tf_trim(lname), "Time and date of the run");
  rdtmdt(u, "unformatted", "NONE", found, tmdate, lname, e_);
  EXPECT_FALSE(found);
  std::string wt = "  ";
  hvflwt("rd", u, wt, e_);
  EXPECT_EQ(wt, "ha");
  close_keep(u);
}

}  // namespace
}  // namespace hv
