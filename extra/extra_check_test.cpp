// Tests of the extra-statement check: the dispatch of the statements, the
// groups and tables they fill, the EXS file's bytes and the ends of a check.
#include "extra/extra_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/state.h"
#include "core/textfield.h"
#include "extra/extra_test_support.h"
#include "model/mqunits.h"
#include "model/set_tables.h"
#include "model/statement_groups.h"
#include "sys/fileio.h"
#include "sys/platform.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// One EXS record as the unformatted sequential layout frames it.
std::string exs(const std::string& code, std::uint32_t group) {
  const auto le = [](std::uint32_t v) {
    std::string b(4, '\0');
    for (int k = 0; k < 4; ++k) b[static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
    return b;
  };
  return le(10) + "    " + code + le(group) + le(10);
}

class ExtraCheck : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    extratest::fresh_parser();
    reset_parser_state();
    extratest::small_tables();
    hvbas1().envvaluetempknown = true;
    hvbas1().envvaluetempasstring = tf_fit(dir_.string(), 512);
    std::string e(70, ' ');
    allig(groups_, e);
    allst("p", 2, e);
    allss("p", 2, e);
    allrig(4, e);
  }
  // Runs the check on `statements`; the terminal output.
  std::string check(const std::vector<std::string>& statements, bool allexs = true) {
    extratest::store(statements);
    return filetest::terminal_of([&] {
      std::string e(70, ' ');
      mgpeac(exsun_, exsop_, exsuse_, allexs, 0, e);
    });
  }
  // The bytes of the open EXS file.
  std::string exs_bytes() const {
    fio::UnitInquiry q;
    fio::inquire_unit(exsun_, q);
    return testing_child::read_file(q.name);
  }
  std::size_t files_in_temp() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
    return n;
  }
  std::int32_t groups_ = 8;
  std::int32_t exsun_ = 0;
  bool exsop_ = false, exsuse_ = false;
};

TEST_F(ExtraCheck, StatementsBecomeGroupsAndTheirActionsRecords) {
  const std::string out = check({"xfile (new) XOUT \"xout.har\" ;", "-xtransfer unread from file IN to file OUT ;",
                                 "model = trevo12 ;", "xtransfer unread from file IN to file XOUT ;",
                                 "xvodurar (Begin) ;", "xtransfer \"ABCD\" from file IN to updated file ;",
                                 "xvodurar (end) ;", "xfile LATE ;"});
  EXPECT_THAT(out, HasSubstr("[Starting to check \"extra\" statements on the Command file.]"));
  EXPECT_THAT(out, HasSubstr("[Finished checking \"extra\" statements on the Command file.]"));
  EXPECT_TRUE(exsuse_);
  EXPECT_TRUE(exsop_);
  EXPECT_EQ(exs_bytes(), exs("tr", 2) + exs("tr", 4) + exs("dn", 0));
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(m.numig, 6);
  const std::vector<std::string> kinds(m.igtp.begin(), m.igtp.begin() + 6);
  EXPECT_EQ(kinds, (std::vector<std::string>{"fl", "tr", "ps", "tr", "ps", "fl"}));
  EXPECT_EQ(std::string(m.igvodurar.begin(), m.igvodurar.begin() + 6), "nnnyyn");
  EXPECT_EQ(m.igtbn[at(2)], 1);
  EXPECT_EQ(m.igtbn[at(4)], 2);
  EXPECT_EQ(m.numtr, 2);
  EXPECT_EQ(m.numfl, 7);
  EXPECT_EQ(tf_trim(m.fllnam[at(6)]), "XOUT");
  EXPECT_TRUE(m.flsm[at(6)]);
  EXPECT_EQ(m.fludst[at(6)], 'n');
  EXPECT_EQ(mqsdec().dfvodurar, 'n');
  // The EXS file stays open at its start; the INF file is gone.
  EXPECT_EQ(files_in_temp(), 1u);
  EXPECT_EQ(infun(), 0);
}

TEST_F(ExtraCheck, WithoutExtraStatementsNothingIsRecorded) {
  check({"model = trevo12 ;", "-xfile X ;", "xfilename ;"});
  EXPECT_FALSE(exsuse_);
  EXPECT_EQ(exs_bytes(), "");
  EXPECT_EQ(mqmgcom1().numig, 0);
  EXPECT_EQ(files_in_temp(), 1u);
}

TEST_F(ExtraCheck, FullTablesGrowKeepingTheirEntries) {
  groups_ = 1;
  SetUp();
  std::vector<std::string> statements;
  for (int k = 1; k <= 6; ++k) {
    statements.push_back("xfile (new) X" + std::to_string(k) + " ;");
    statements.push_back("xtransfer unread from file IN to file X" + std::to_string(k) + " ;");
    statements.push_back("xvodurar (begin) ;");
  }
  check(statements);
  const Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(m.numig, 18);
  EXPECT_GE(m.mmnig, 18);
  EXPECT_EQ(m.numfl, 11);
  EXPECT_EQ(m.numtr, 6);
  EXPECT_EQ(tf_trim(m.fllnam[at(1)]), "IN");
  EXPECT_EQ(tf_trim(m.fllnam[at(11)]), "X6");
  EXPECT_EQ(m.trfln2[at(6)], 11);
  EXPECT_EQ(m.igtp[at(17)], "tr");
  EXPECT_EQ(m.igtbn[at(17)], 6);
}

TEST_F(ExtraCheck, ErrorsOfEveryStatementAreReportedBeforeTheStop) {
  extratest::store({"xfile (new) in ;", "xtransfer unread from file IN to file ORIG ;",
                    "xtransfer \"AB\" from file ORIG to updated file ;"});
  HV_EXPECT_EXIT_CAPTURED(
      {
        std::string e(70, ' ');
        mgpeac(exsun_, exsop_, exsuse_, true, 0, e);
      },
      1, "errors");
  const std::string out = testing_child::read_captured("errors").out;
  EXPECT_THAT(out, HasSubstr("statement number 1 near"));
  EXPECT_THAT(out, HasSubstr("This has already been used as a logical file name."));
  EXPECT_THAT(out, HasSubstr("statement number 2 near"));
  EXPECT_THAT(out, HasSubstr("New file required here."));
  EXPECT_THAT(out, HasSubstr("Nothing on file 'ORIG' is being\n    updated, so updated version of this file is  ."));
  EXPECT_THAT(out, HasSubstr("Stopping because errors have been found in\n   the \"extra\" MERQO-like statements"));
  EXPECT_THAT(out, HasSubstr("E-Errors found in \"extra\" statements on Command file"));
  EXPECT_THAT(out, Not(HasSubstr("[Finished checking")));
  // The work files were registered for deletion.
  EXPECT_EQ(files_in_temp(), 0u);
}

TEST_F(ExtraCheck, AModelWithoutExtrasStopsAtTheFirst) {
  extratest::store({"model = trevo12 ;", "xvodurar (begin) ;", "xfile ( ;"});
  HV_EXPECT_EXIT_CAPTURED(
      {
        std::string e(70, ' ');
        mgpeac(exsun_, exsop_, exsuse_, false, 0, e);
      },
      1, "none");
  const std::string out = testing_child::read_captured("none").out;
  EXPECT_THAT(out, HasSubstr("Cannot have \"extra\" statements here.\n  (These can only be allowed if you rerun "
                             "MERQO\n   without selecting option NXS at the Code stage.)"));
  EXPECT_THAT(out, HasSubstr("E-Extra statements not allowed"));
  EXPECT_THAT(out, Not(HasSubstr("Semantic error")));
}

TEST_F(ExtraCheck, WritesAndDisplaysGoToTheirParser) {
  for (const char* s : {"xwrite FLOW to file OUT ;", "xdisplay FLOW ;"}) {
    SCOPED_TRACE(s);
    extratest::store({s});
    HV_EXPECT_EXIT_CAPTURED(
        {
          std::string e(70, ' ');
          mgpeac(exsun_, exsop_, exsuse_, true, 0, e);
        },
        1, "parsed");
    const std::string out = testing_child::read_captured("parsed").out;
    EXPECT_THAT(out, HasSubstr(" Unknown coefficient."));
    EXPECT_THAT(out, HasSubstr("E-Errors found in \"extra\" statements on Command file"));
  }
}

TEST_F(ExtraCheck, AFailedRecordWriteStopsTheRun) {
  extratest::store({"xtransfer unread from file IN to file OUT ;"});
  HV_EXPECT_EXIT_CAPTURED(
      {
        // The opener's probe record goes through; the first action fails.
        fio::state().fault = [n = 0](fio::Op op, int, std::string_view name) mutable {
          return op == fio::Op::write && name.ends_with(".exs") && ++n == 2 ? fio::ios_injected : 0;
        };
        std::string e(70, ' ');
        mgpeac(exsun_, exsop_, exsuse_, true, 0, e);
      },
      1, "write");
  EXPECT_THAT(testing_child::read_captured("write").out, HasSubstr("MGPEAC"));
}

}  // namespace
}  // namespace hv
