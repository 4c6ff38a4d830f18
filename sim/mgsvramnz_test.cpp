// Tests of the workspace growth: the worked lengths of each rate, the
// arrays replaced, the try lines and rounds of smaller tries, the
// compression fallback, the stops, the scratch file and the bytes held.
#include "sim/mgsvramnz.h"

#include <gmock/gmock.h>

#include <cstring>
#include <fstream>

#include "tests/lu/lu_test_support.h"
#include "sys/fileio.h"

namespace hv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using lutest::LuWorkspaceTest;

class GrowthTest : public LuWorkspaceTest {};

struct GrowthCase {
  const char* name;
  const char* rate;
  const char* dowhich;
  bool trymore;
  std::int32_t row, coef, col;  // old lengths
  std::int32_t newmin;
  std::size_t refuse_above;     // bytes; 0: nothing refused
  std::int32_t new_row, new_coef, new_col;
  std::int64_t largest_request;  // bytes of the largest request made
  std::vector<std::string> lines;
};

TEST_F(GrowthTest, WorkedLengthsTable) {
  const std::vector<GrowthCase> cases = {
      {"medium", "medium", "fr", true, 1000, 1000, 1000, 1500, 0, 1650, 1650, 1000, 1800 * 4, {}},
      {"fast", "fast", "fr", true, 1000, 1000, 1000, 1500, 0, 1875, 1875, 1000, 1949 * 4, {}},
      {"veryfast", "veryfast", "fr", true, 1000, 1000, 1000, 1500, 0, 2250, 2250, 1000, 2250 * 4, {}},
      {"one try", "veryfast", "fr", false, 1000, 1000, 1000, 1500, 0, 1500, 1500, 1000, 1500 * 4, {}},
      {"slow", "slow", "fr", true, 1000, 1000, 1000, 1500, 0, 1500, 1500, 1000, 1500 * 4, {}},
      // "fr" leaves the shortest array, eqcol, alone.
      {"fr keeps eqcol", "medium", "fr", true, 1000, 1000, 10, 1500, 0, 1650, 1650, 10, 1800 * 4, {}},
      // "3" replaces eqcol only when it is shorter than the probe.
      {"3 all", "medium", "3", true, 1000, 1000, 10, 1500, 0, 1650, 1650, 1650, 1800 * 4, {}},
      {"3 eqcol long", "medium", "3", true, 1000, 1000, 5000, 1500, 0, 1650, 1650, 5000, 1800 * 4, {}},
      // eqcoef is longer than newminvalue but shorter than the probe: it is
      // replaced, and only 1500 or 1700 entries can be had, so the rounds of
      // smaller tries close in on 1500; eqcoef keeps its 1700.
      {"rounds",
       "medium",
       "fr",
       true,
       100,
       1700,
       1000,
       1500,
       1700 * 4,
       1500,
       1700,
       1000,
       1800 * 4,
       {" (MGSVRAMNZ - TRY 1 did not work)", " (MGSVRAMNZ - TRY 2 did not work)",
        "  [Trying 1574 failed. Trying smaller values.]", " (MGSVRAMNZ - TRY 1 did not work)",
        "  [Trying 1525 failed. Trying smaller values.]", " (MGSVRAMNZ - TRY 1 did not work)",
        "  [Trying 1508 failed. Trying smaller values.]", " (MGSVRAMNZ - TRY 1 did not work)",
        "  [Trying 1502 failed. Trying smaller values.]", " (MGSVRAMNZ - TRY 1 did not work)"}},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_mgmnz();
    tf_assign(hvbas1().increasemmnzratesu24, c.rate);
    fill_main(c.row, c.coef, c.col);
    lu::lu_alloc_state().largest_request = 0;
    if (c.refuse_above != 0) {
      // Requests between newminvalue's bytes and the old eqcoef are refused.
      const std::size_t low = static_cast<std::size_t>(c.newmin) * 4;
      const std::size_t keep = c.refuse_above;
      lu::lu_alloc_state().refuse = [low, keep](std::size_t b) { return b > low && b != keep; };
    }
    std::string e(70, ' ');
    bool notdone = true;
    const auto lines = lines_of([&] { mgsvramnz("su24bg", c.dowhich, c.trymore, c.newmin, notdone, e); });
    lu::lu_alloc_state().refuse = nullptr;
    EXPECT_EQ(lines, c.lines);
    EXPECT_FALSE(notdone);
    const Mgmnz& m = mgmnz();
    EXPECT_EQ(m.mmnz, c.new_row);
    EXPECT_EQ(m.mmnz1, c.new_coef);
    EXPECT_EQ(m.mmnz2, c.new_col);
    EXPECT_EQ(m.eqrow.size(), c.new_row);
    EXPECT_EQ(m.eqcoef.size(), c.new_coef);
    EXPECT_EQ(m.eqcol.size(), c.new_col);
    EXPECT_EQ(m.mmnz48, std::min(c.new_row, c.new_coef));
    EXPECT_EQ(m.minmmnz, std::min({c.new_row, c.new_coef, c.new_col}));
    EXPECT_EQ(lu::lu_alloc_state().largest_request, c.largest_request);
    EXPECT_TRUE(kept(c.row, c.coef, c.col));
    // The new part of a replaced eqcoef holds -123.123 (bits C2F63EFA).
    if (c.new_coef > c.coef) {
      const float tail = m.eqcoef(c.new_coef);
      std::uint32_t bits = 0;
      std::memcpy(&bits, &tail, 4);
      EXPECT_EQ(bits, 0xC2F63EFAu);
      EXPECT_EQ(m.eqcoef(c.coef + 1), tail);
    }
    EXPECT_EQ(m.numnwalnz, 1);
    EXPECT_THAT(files_left(), IsEmpty());
  }
}

TEST_F(GrowthTest, FailedTriesAreCounted) {
  // The rounds case above: tries 1 and 2 of the first round fail, so do the
  // first tries of four further rounds.
  tf_assign(hvbas1().increasemmnzratesu24, "medium");
  fill_main(100, 1700, 1000);
  lu::lu_alloc_state().refuse = [](std::size_t b) { return b > 6000 && b != 6800; };
  std::string e(70, ' ');
  bool notdone = false;
  lines_of([&] { mgsvramnz("su24bg", "fr", true, 1500, notdone, e); });
  EXPECT_EQ(mgmnz().numtry1fails, 5);
  EXPECT_EQ(mgmnz().numtry2fails, 1);
  EXPECT_EQ(mgmnz().numtry3fails, 0);
}

TEST_F(GrowthTest, NeverHoldsAnOldAndANewArrayAtOnce) {
  tf_assign(hvbas1().increasemmnzratesu24, "medium");
  fill_main(1000, 1000, 1000);
  const std::int64_t before = lu::lu_alloc_state().bytes_held;
  lu::reset_lu_alloc_peak();
  std::string e(70, ' ');
  bool notdone = false;
  lines_of([&] { mgsvramnz("su24bg", "fr", true, 1500, notdone, e); });
  // eqcol (4000 bytes) stays; the two replaced arrays are held at most at
  // the probe's 1800 entries each, never beside their old 1000.
  EXPECT_EQ(lu::lu_alloc_state().peak_bytes, 4000 + 2 * 1800 * 4);
  EXPECT_LT(lu::lu_alloc_state().peak_bytes, before + 2 * 1650 * 4);
  EXPECT_EQ(lu::lu_alloc_state().bytes_held, 4000 + 2 * 1650 * 4);
}

TEST_F(GrowthTest, CompressionInsteadOfGrowthInTheAnalysis) {
  // Not even newminvalue can be had: the analysis turns compression on and
  // keeps its arrays.
  fill_main(1000, 1000, 1000);
  lu::lu_alloc_state().refuse = lutest::refuse_above(4000);
  std::string e(70, ' ');
  bool notdone = false;
  const auto lines = lines_of([&] { mgsvramnz("su24ag", "fr", true, 1500, notdone, e); });
  lu::lu_alloc_state().refuse = nullptr;
  EXPECT_TRUE(notdone);
  EXPECT_EQ(tf_trim(hvbas1().compresssu24a), "yes");
  EXPECT_EQ(mgmnz().numnwalnz, 0);
  EXPECT_EQ(mgmnz().mmnz, 1000);
  EXPECT_EQ(mgmnz().mmnz1, 1000);
  EXPECT_TRUE(kept(1000, 1000, 1000));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(lines.end() - 5, lines.end()),
              ElementsAre(" ", "  %\\0INFORMATION. Could not increase MMNZ etc because",
                          "      of insufficient memory.", "   Instead turning on compression within SU24AG and",
                          "      continuing with the same MMNZ etc values."));

  // After four growths the analysis turns compression on at once.
  tf_assign(hvbas1().compresssu24a, "no");
  mgmnz().numnwalnz = 4;
  mgmnz().numtry1fails = 0;
  mgmnz().numtry2fails = 0;
  const auto early = lines_of([&] { mgsvramnz("su24ag", "fr", true, 1500, notdone, e); });
  EXPECT_TRUE(notdone);
  EXPECT_THAT(early, ElementsAre(" ", "  %\\0INFORMATION. Have increased MMNZ etc a few times before. So, ",
                                 "      instead of increasing MMNZ etc,", "     are turning on compression within SU24AG and",
                                 "      continuing with the same MMNZ etc values."));
  EXPECT_EQ(mgmnz().mmnz, 1000);
}

TEST_F(GrowthTest, RateComesDownNearTheIntegerLimit) {
  // 1.2 x 1800000000 passes 0.98 x 2147483647: the rate becomes "slow" and
  // a single try at newminvalue follows (refused here; the analysis then
  // turns compression on).
  fill_main(10, 10, 10);
  lu::lu_alloc_state().refuse = lutest::refuse_above(4000);
  std::string e(70, ' ');
  bool notdone = false;
  const auto lines = lines_of([&] { mgsvramnz("su24ag", "fr", true, 1800000000, notdone, e); });
  lu::lu_alloc_state().refuse = nullptr;
  EXPECT_EQ(tf_trim(hvbas1().increasemmnzratesu24), "slow");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "  Are setting INCREASE_MMNZ ");
  EXPECT_EQ(lines[2], "   to \"slow\" since new minimum value 1800000000 for MMNZ");
  EXPECT_EQ(lines[3], "    is close to the largest value 2147483647 allowed.");
  EXPECT_THAT(lines, Not(testing::Contains(HasSubstr("did not work"))));
  EXPECT_TRUE(notdone);

  // Between the two: "medium" from "veryfast".
  tf_assign(hvbas1().increasemmnzratesu24, "veryfast");
  tf_assign(hvbas1().compresssu24a, "no");
  lu::lu_alloc_state().refuse = lutest::refuse_above(4000);
  const auto medium = lines_of([&] { mgsvramnz("su24ag", "fr", true, 1700000000, notdone, e); });
  lu::lu_alloc_state().refuse = nullptr;
  EXPECT_EQ(tf_trim(hvbas1().increasemmnzratesu24), "medium");
  ASSERT_GE(medium.size(), 5u);
  EXPECT_EQ(medium[2], "   to \"medium\" since new minimum value 1700000000 for MMNZ");
  EXPECT_THAT(medium, testing::Contains(" (MGSVRAMNZ - TRY 1 did not work)"));
}

TEST_F(GrowthTest, AddedEntriesAndShortenedEqcol) {
  fill_main(10, 10, 10);
  std::string e(70, ' ');
  const auto added = lines_of([&] { mgsvramnzxx(0, 0, 5, e); });
  EXPECT_THAT(added, ElementsAre("   [MGSVRAMNZ. Increasing MMNZ2 by 5.]", "   [MGSVRAMNZ. Increasing MMNZ2 from 10 to 15.]"));
  EXPECT_EQ(mgmnz().mmnz2, 15);
  EXPECT_EQ(mgmnz().mmnz48, 10);
  EXPECT_EQ(mgmnz().numnwalnz, 0);
  EXPECT_TRUE(kept(10, 10, 10));

  const auto both = lines_of([&] { mgsvramnzxx(3, 4, 0, e); });
  EXPECT_THAT(both, ElementsAre("   [MGSVRAMNZ. Increasing MMNZ1 by 3.]", "   [MGSVRAMNZ. Increasing MMNZ1 from 10 to 13.]",
                                "   [MGSVRAMNZ. Increasing MMNZ by 4.]", "   [MGSVRAMNZ. Increasing MMNZ from 10 to 14.]"));
  EXPECT_EQ(mgmnz().mmnz48, 13);
  EXPECT_TRUE(kept(10, 10, 10));

  const auto cut = lines_of([&] { mgsvraeqcol(5, e); });
  EXPECT_THAT(cut, ElementsAre("   [MGSVRAEQCOL. Reallocating MMNZ2 from 15 down to 5.]"));
  EXPECT_EQ(mgmnz().mmnz2, 5);
  EXPECT_EQ(mgmnz().minmmnz, 5);
  EXPECT_TRUE(kept(0, 0, 5));
  EXPECT_THAT(files_left(), IsEmpty());
}

TEST_F(GrowthTest, AFileOfTheOldFixedNameIsLeftAlone) {
  const std::string mine = path("hvxxx.w5k");
  { std::ofstream(mine) << "user data"; }
  fill_main(10, 10, 10);
  std::string e(70, ' ');
  bool notdone = false;
  lines_of([&] {
    mgsvramnz("su24bg", "fr", true, 20, notdone, e);
    mgsvramnzxx(1, 1, 1, e);
  });
  EXPECT_THAT(files_left(), ElementsAre("hvxxx.w5k"));
  EXPECT_EQ(filetest::slurp(mine), "user data");
}

struct GrowthStop {
  const char* tag;
  std::function<void(std::string&)> call;
  int status;
  const char* message;
};

TEST_F(GrowthTest, StopsTable) {
  auto grow = [](const char* caller, const char* dowhich, std::int32_t newmin) {
    return [=](std::string& e) {
      bool notdone = false;
      mgsvramnz(caller, dowhich, true, newmin, notdone, e);
    };
  };
  const std::vector<GrowthStop> cases = {
      {"dowhich", grow("su24bg", "x", 2000), 4, "E-Unexpected DOWHICH: x"},
      {"negative", grow("su24bg", "fr", 0), 4, " NewMinValue=0\n"},
      {"testval", grow("su24bg", "fr", 1000), 4, " NewMinValue=1000, TestVal=1000\n"},
      {"testval-message", grow("su24bg", "fr", 1000), 4, "E-NewMinValue not bigger than TESTVAL"},
      {"rate",
       [](std::string& e) {
         tf_assign(hvbas1().increasemmnzratesu24, "quick");
         bool notdone = false;
         mgsvramnz("su24bg", "fr", true, 2000, notdone, e);
       },
       4, "E-Unexpected value of IncreaseMMNZRateSU24: quick"},
      // 1.5 x 1600000000 does not fit: stop before any request or file.
      {"too-large", grow("su24bg", "fr", 1600000000), 1, "E-Sparse workspace too large"},
      {"xx-too-large", [](std::string& e) { mgsvramnzxx(2147483647, 0, 0, e); }, 1, "E-Sparse workspace too large"},
      {"no-memory",
       [](std::string& e) {
         lu::lu_alloc_state().refuse = lutest::refuse_above(4000);
         bool notdone = false;
         mgsvramnz("su24bg", "fr", true, 2000, notdone, e);
       },
       1, "(ERROR RETURN FROM ROUTINE:MGSVRAMNZ)"},
      {"lengthen", [](std::string& e) { mgsvraeqcol(1001, e); }, 4, "E-NewValue,DimOrig problem"},
      {"no-folder",
       [](std::string& e) {
         tf_assign(hvbas1().mgmnzworkfile, "/nonexistent-folder/hvxxx.w5k");
         bool notdone = false;
         mgsvramnz("su24bg", "fr", true, 2000, notdone, e);
       },
       1, "E-Unable to open work file"},
      // A read that fails while the arrays come back stops the run; the
      // stop deletes the scratch file.
      {"read-back",
       [](std::string& e) {
         fio::inject_failures(fio::Op::read, 1);
         bool notdone = false;
         mgsvramnz("su24bg", "fr", true, 2000, notdone, e);
       },
       1, "(ERROR RETURN FROM ROUTINE:RD1R1)"},
  };
  for (const GrowthStop& c : cases) {
    fill_main(1000, 1000, 1000);
    HV_EXPECT_EXIT_CAPTURED(
        {
          std::string m(70, ' ');
          c.call(m);
        },
        c.status, c.tag);
    EXPECT_THAT(testing_child::read_captured(c.tag).out, HasSubstr(c.message)) << c.tag;
    EXPECT_THAT(files_left(), IsEmpty()) << c.tag;
  }
}

}  // namespace
}  // namespace hv
