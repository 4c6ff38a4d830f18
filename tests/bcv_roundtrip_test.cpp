// Starting from a BCV file: trevo12's set, subset and element tables after
// its preliminary pass go out as a BCV file and come back equal through
// the BCV readers in a fresh run (both in child processes, through the BCV
// driver); the release check, the size bounds, the checks of the values
// that index the tables, and the two actions of the size-bound step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "bcv_driver.h"
#include "core/stop.h"
#include "eqfile_support.h"
#include "core/testing_child.h"
#include "model/bcv_sets.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using fixture::Header;

class BcvFile : public auxtest::AuxFilesTest {
 protected:
  // Writes trevo12's BCV file (altered) in one child and reads it back in
  // another; the read-back's status and terminal output.
  testing_child::Captured round_trip(const std::string& tag, const std::function<void(std::vector<Header>&)>& alter,
                                     int status, const std::string& action = "e") {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = (fs::path(HV_BINARY_DIR) / "bcv" / info->name() / tag).string();
    if (!testing::internal::InDeathTestChild()) fs::remove_all(folder_);
    fs::create_directories(folder_);
    const std::string folder = folder_;
    HV_EXPECT_EXIT_CAPTURED(
        {
          fs::current_path(folder);
          bcv::write_after_prelim(folder, fixture::trevo12(), alter);
        },
        0, tag + ".write");
    HV_EXPECT_EXIT_CAPTURED(
        {
          fs::current_path(folder);
          bcv::read_back(folder, fixture::trevo12(), action);
        },
        status, tag);
    return testing_child::read_captured(tag);
  }
  std::string dump(const char* name) const { return testing_child::read_file(folder_ + "/" + name); }
  std::string folder_;
};

void expect_lines(const std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) EXPECT_NE(out.find(l), std::string::npos) << l << "\n" << out;
}

TEST_F(BcvFile, Trevo12TablesComeBackEqual) {
  round_trip("trip", nullptr, 0);
  const std::string before = dump("before.txt");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(dump("after.txt"), before);
  // What the trip carries: sizes, bounds, positions and names, both subset
  // maps (COM and IND in ALL) end to end, and the start after them.
  EXPECT_NE(before.find("set 4 ALL SSZ 4 STSZUB 4 STADD 7 STIST 0 STELST k STTP n |c1|c2|i1|i2|"), std::string::npos)
      << before;
  EXPECT_NE(before.find("subset 2 small 3 big 4 SSMPST 3 SSIOS -9653\nSSMPST(NUMSS+1) 5\nSSMP 1 2 3 4\n"),
            std::string::npos)
      << before;
}

TEST_F(BcvFile, ReleaseOtherThanSixIsRefused) {
  const std::vector<std::string> why = {
      "  %% This BCV file cannot be used. It must have been\n   written by a different release of HOLVARD.\n",
      "\n  Rerun this program and create new Equations/BCV files.\n", "E-Not current BCV file"};
  for (int vrno : {5, 7}) {
    const auto c = round_trip("vrno" + std::to_string(vrno),
                              [vrno](auto& h) { fixture::find_header(h, "VRNO")->ints = {vrno}; }, 1);
    expect_lines(c.out, why);
  }
  expect_lines(round_trip("novrno", [](auto& h) { eqfile::drop(h, "VRNO"); }, 1).out, why);
}

// The element statuses are required before the element read is reached.
TEST_F(BcvFile, FileWithoutElementStatusesStops) {
  const auto c = round_trip("noelst", [](auto& h) { eqfile::drop(h, "ELST"); }, 1);
  expect_lines(c.out, {"Header \"ELST\" not found.\n", "E-Header not found"});
}

// Headers of the file whose counts disagree with its own numbers of sets
// and subsets: a damaged file, a data error naming the file and the header.
TEST_F(BcvFile, CountsThatDisagreeAreADamagedFile) {
  struct Case {
    const char* tag;
    std::function<void(std::vector<Header>&)> alter;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"ssio",
       [](auto& h) {
         Header* ssio = fixture::find_header(h, "SSIO");
         ssio->ints.pop_back();
         ssio->rows -= 1;
       },
       {"at header \"SSIO\"", "E-NMSTF/NUMSSF problem"}},
      {"elst", [](auto& h) { fixture::find_header(h, "ELST")->strings.push_back("k"); },
       {"at header \"ELST\"", "E-N1/NUMSTF problem"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    const auto c = round_trip(k.tag, k.alter, 1);
    expect_lines(c.out, k.lines);
    EXPECT_NE(c.out.find("Encountered error while reading file"), std::string::npos) << c.out;
  }
}

// The file's own bound below its own size: a damaged file.
TEST_F(BcvFile, SetAboveItsBoundOnTheFileStops) {
  const auto c = round_trip("szub", [](auto& h) { fixture::find_header(h, "SZUB")->ints[1] = 1; }, 1);
  expect_lines(c.out, {" Header 'SSZ ' on the BCV file: entry 2 is 2, outside 0 to 1.", "E-Bad BCV file"});
}

// Values that would index the tables are checked before they are stored.
TEST_F(BcvFile, EntriesOutsideTheTablesStop) {
  struct Case {
    const char* tag;
    std::function<void(std::vector<Header>&)> alter;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"ssmp", [](auto& h) { fixture::find_header(h, "SSMP")->ints[2] = 5; },
       " Header 'SSMP' on the BCV file: entry 3 is 5, outside 1 to 4."},
      {"ssls", [](auto& h) { fixture::find_header(h, "SSLS")->ints[0] = 0; },
       " Header 'SSLS' on the BCV file: entry 1 is 0, outside 1 to 7."},
      {"ssbs", [](auto& h) { fixture::find_header(h, "SSBS")->ints[1] = 8; },
       " Header 'SSBS' on the BCV file: entry 2 is 8, outside 1 to 7."},
      {"ssms", [](auto& h) { fixture::find_header(h, "SSMS")->ints[1] = 4; },
       " Header 'SSMS' on the BCV file: entry 2 is 4, outside 1 to 3."},
      {"ssio", [](auto& h) { fixture::find_header(h, "SSIO")->ints[0] = 3; },
       " Header 'SSIO' on the BCV file: entry 1 is 3, outside 0 to 2."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    expect_lines(round_trip(k.tag, k.alter, 1).out, {k.line, "E-Bad BCV file"});
  }
}

TEST_F(BcvFile, SizeBoundActions) {
  const std::vector<std::int32_t> ssz = {2, 3, 4};
  const std::vector<std::int32_t> szubf = {5, 5, 4};
  std::string e(70, ' ');
  // "e": every bound becomes the size; "o": only those of the new sets.
  std::vector<std::int32_t> szub = {9, 9, 9};
  std::int32_t numst = 2;
  mgszub("e", 3, numst, 3, ssz, szub, szubf, e);
  EXPECT_EQ(szub, ssz);
  EXPECT_EQ(numst, 3);
  szub = {9, 9, 9};
  numst = 2;
  mgszub("o", 3, numst, 3, ssz, szub, szubf, e);
  EXPECT_EQ(szub, (std::vector<std::int32_t>{9, 9, 4}));
  EXPECT_EQ(numst, 3);
  HV_EXPECT_EXIT_CAPTURED(
      {
        std::int32_t n = 2;
        std::vector<std::int32_t> b(3);
        mgszub("x", 3, n, 3, ssz, b, szubf, e);
        hv::end_process(0);
      },
      4, "action");
  expect_lines(testing_child::read_captured("action").out, {"E-Unexpected ACTION x"});
  HV_EXPECT_EXIT_CAPTURED(
      {
        std::int32_t n = 3;
        std::vector<std::int32_t> b(3);
        mgszub("e", 3, n, 2, ssz, b, szubf, e);
        hv::end_process(0);
      },
      4, "fewer");
  expect_lines(testing_child::read_captured("fewer").out, {"E-NUMST,NUMSTF problem"});
  // A size above its bound, at the first such set in set order.
  const std::vector<std::int32_t> big = {2, 6, 5};
  HV_EXPECT_EXIT_CAPTURED(
      {
        std::int32_t n = 3;
        std::vector<std::int32_t> b(3);
        mgszub("e", 3, n, 3, big, b, szubf, e);
        hv::end_process(0);
      },
      4, "above");
  expect_lines(testing_child::read_captured("above").out, {"SZUBF(2)=5\n", "SSZ(2)=6\n", "E-SZUBF/SSZ problem"});
}

}  // namespace
}  // namespace hv
