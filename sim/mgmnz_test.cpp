// Tests of the workspace allocation: the margins of a new allocation, the
// failed probes and their lines, the stops, and the per-thread copies.
#include "sim/mgmnz.h"

#include <gmock/gmock.h>

#include "tests/lu/lu_test_support.h"

namespace hv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using lutest::LuWorkspaceTest;

// These tests drive the shared workspace through its allocation calls and compare the recorded
// lengths, the array sizes and the printed lines with fixed values. One group runs tables of sizes
// while an allocation hook refuses requests above a byte limit. Another runs calls that end the
// program and checks the exit status and captured text. The last fills, grows and releases the
// per-thread copies. Order matters throughout: a "p" call must come first, because "e" and "d"
// start by giving up arrays that are already held.
class MgmnzTest : public LuWorkspaceTest {};

// One row of the allocation table. The limit in `refuse_above` is in bytes and an entry takes 4,
// so 2000 * 4 lets 2000 entries through and refuses 2100.
struct AllocCase {
  const char* name;
  const char* action;
  std::int32_t n1, n2, n3;
  std::size_t refuse_above;  // 0: nothing refused
  std::int32_t mmnz, mmnz1, mmnz2, mmnz48, minmmnz;
  std::vector<std::string> lines;
};

TEST_F(MgmnzTest, AllocationsTable) {
  // Where nothing is refused, "e" keeps 110 per cent of each size (1000 becomes 1100), while "d"
  // and "p" keep the sizes as given.
  const std::vector<AllocCase> cases = {
      {"prepare", "p", 100, 200, 150, 0, 100, 200, 150, 100, 100, {}},
      {"margin", "e", 1000, 2000, 1500, 0, 1100, 2200, 1650, 1100, 1100, {}},
      {"exact", "d", 1000, 2000, 1500, 0, 1000, 2000, 1500, 1000, 1000, {}},
      // eqcoef at 2400, 2200 and 2100 entries is refused: three try lines,
      // then exactly the request.
      {"no probe",
       "e",
       1000,
       2000,
       1500,
       2000 * 4,
       1000,
       2000,
       1500,
       1000,
       1000,
       {" (ALLMNZ2 - TRY 1 did not work)", " (ALLMNZ2 - TRY 2 did not work)", " (ALLMNZ2 - TRY 3 did not work)"}},
      // The 120 per cent probe fails, 110 per cent works: 105 per cent is
      // kept, each a single-precision product cut toward zero (1.05 x 1500
      // is 1574.9999).
      {"second probe", "e", 1000, 2000, 1500, 2300 * 4, 1050, 2100, 1574, 1050, 1050,
       {" (ALLMNZ2 - TRY 1 did not work)"}},
  };
  for (const AllocCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_mgmnz();
    std::string e(70, ' ');
    // Rows for "e" and "d" need arrays to give up, so a one-entry workspace is prepared first. A
    // "p" row must start empty, since a second prepare stops the program.
    if (std::string(c.action) != "p") allmnz2("p", 1, 1, 1, e);
    // The limit goes in after the preparing call, so it meets the requests of the action under
    // test and no others.
    if (c.refuse_above != 0) lu::lu_alloc_state().refuse = lutest::refuse_above(c.refuse_above);
    const auto lines = lines_of([&] { allmnz2(c.action, c.n1, c.n2, c.n3, e); });
    lu::lu_alloc_state().refuse = nullptr;
    EXPECT_EQ(lines, c.lines);
    const Mgmnz& m = mgmnz();
    EXPECT_EQ(m.mmnz, c.mmnz);
    EXPECT_EQ(m.mmnz1, c.mmnz1);
    EXPECT_EQ(m.mmnz2, c.mmnz2);
    EXPECT_EQ(m.mmnz48, c.mmnz48);
    EXPECT_EQ(m.minmmnz, c.minmmnz);
    EXPECT_EQ(m.eqrow.size(), c.mmnz);
    EXPECT_EQ(m.eqcoef.size(), c.mmnz1);
    EXPECT_EQ(m.eqcol.size(), c.mmnz2);
    bool marked = true;
    // A new eqcoef carries this mark in every entry; the loop covers 1 to mmnz1, so a margin left
    // unmarked would show.
    for (std::int32_t k = 1; k <= m.mmnz1; ++k) marked = marked && m.eqcoef(k) == -246.123f;
    EXPECT_TRUE(marked);
  }
}

TEST_F(MgmnzTest, TwoSizeFrontGivesEqcolTheValueLength) {
  std::string e(70, ' ');
  allmnz("p", 500, 800, e);
  EXPECT_EQ(mgmnz().mmnz2, 800);
  EXPECT_EQ(mgmnz().minmmnz, 500);
}

TEST_F(MgmnzTest, ProductBeyondTheIntegerLimitSkipsItsProbeSilently) {
  // 1.2 x n2 does not fit a 4-byte integer: try 1 is passed over without a
  // line; tries 2 and 3 fail (refused), then the exact request is refused too.
  HV_EXPECT_EXIT_CAPTURED(
      {
        std::string e = tf_fit("E-workspace request failed", 70);
        allmnz2("p", 1, 1, 1, e);
        lu::lu_alloc_state().refuse = lutest::refuse_above(4000);
        allmnz2("e", 1000, 1900000000, 1000, e);
      },
      1, "overflow");
  const std::string out = testing_child::read_captured("overflow").out;
  EXPECT_THAT(out, Not(HasSubstr("TRY 1")));
  EXPECT_THAT(out, HasSubstr("(ALLMNZ2 - TRY 2 did not work)"));
  EXPECT_THAT(out, HasSubstr("(ALLMNZ2 - TRY 3 did not work)"));
  EXPECT_THAT(out, HasSubstr("%% Unable to allocate sufficient memory.\n  (IOSTAT value is 5014.)"));
  EXPECT_THAT(out, HasSubstr("(ERROR RETURN FROM ROUTINE:ALLMNZ2)"));
}

// One call that must end the program. The tag also names the captured output, so tags must differ
// from row to row.
struct StopCase {
  const char* tag;
  std::function<void(std::string&)> call;
  int status;
  const char* message;
};

TEST_F(MgmnzTest, StopsTable) {
  const std::vector<StopCase> cases = {
      {"bad-action", [](std::string& e) { allmnz2("x", 1, 1, 1, e); }, 4, "E-Unexpected ACTION"},
      {"sizes",
       [](std::string& e) {
         allmnz2("p", 10, 10, 10, e);
         // The first size, 10, is larger than the second, 5, which the call rejects.
         allmnz2("d", 10, 5, 5, e);
       },
       4, "E-MMNZ/MMNZ1 problem"},
      {"twice",
       [](std::string& e) {
         allmnz2("p", 10, 10, 10, e);
         tf_assign(e, "E-second prepare");
         allmnz2("p", 10, 10, 10, e);
       },
       1, "(IOSTAT value is 5014.)\n \n (ERROR RETURN FROM ROUTINE:ALLMNZ2)"},
      {"release-unallocated",
       [](std::string& e) {
         tf_assign(e, "E-nothing to release");
         allmnz2("d", 10, 10, 10, e);
       },
       1, "(IOSTAT value is 1.)\n \n (ERROR RETURN FROM ROUTINE:ALLMNZ2)"},
      {"reallocation",
       [](std::string& e) {
         allmnz2("p", 1, 1, 1, e);
         tf_assign(e, "E-keep failed");
         // The probe's three arrays pass; the next request (the kept
         // length) is refused.
         int n = 0;
         // The counter lives in the lambda's own copy of `n`: requests 1 to 3 pass and the fourth
         // is refused. This lets the probe succeed and makes the allocation after it fail.
         lu::lu_alloc_state().refuse = [n](std::size_t) mutable { return ++n > 3; };
         allmnz2("e", 100, 100, 100, e);
       },
       1, "** Reallocation failed.\n \n  %% Unable to allocate sufficient memory."},
      {"thread-number", [](std::string& e) { all1eqnzth("x", 5, 10, e); }, 4, "E-Unexpected ThreadNum"},
      {"thread-action", [](std::string& e) { all1eqnzth("x", 1, 10, e); }, 4, "E-Unexpected ACTION: x"},
      {"thread-release", [](std::string& e) { dall1eqnzth(5, e); }, 4, "E-Unexpected ThreadNum"},
      {"thread-shrink",
       [](std::string& e) {
         all1eqnzth("p", 1, 10, e);
         mgmnz().th[0].eqnz = 8;  // more entries held than the new size
         all1eqnzth("d", 1, 4, e);
       },
       4, "E-NewSize below EQNZ_TH"},
  };
  for (const StopCase& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(
        {
          std::string m(70, ' ');
          c.call(m);
        },
        c.status, c.tag);
    EXPECT_THAT(testing_child::read_captured(c.tag).out, HasSubstr(c.message)) << c.tag;
  }
}

TEST_F(MgmnzTest, ThreadCopies) {
  std::string e(70, ' ');
  all1eqnzth("p", 0, 10, e);  // thread numbers below 1 do nothing
  EXPECT_FALSE(mgmnz().th[0].eqrow.allocated());

  // With three threads reported, copies 1 and 2 are allocated and the third stays empty: one copy
  // fewer than there are threads.
  mgmnz_hooks().numthreadsforsm = [] { return 3; };
  alleqnzth(30, e);
  const Mgmnz& m = mgmnz();
  EXPECT_EQ(m.th[0].mmnz, 30);
  EXPECT_EQ(m.th[1].mmnz, 30);
  EXPECT_EQ(m.th[2].mmnz, 0);
  EXPECT_FALSE(m.th[2].eqcoef.allocated());

  EqnzThreadCopy& t2 = mgmnz().th[1];
  // Twenty entries are filled before the copy grows from 30 to 50. Halves of small integers are
  // exact in single precision, so the later comparison can use equality.
  for (std::int32_t k = 1; k <= 20; ++k) {
    t2.eqrow(k) = k;
    t2.eqcol(k) = 2 * k;
    t2.eqcoef(k) = 0.5f * static_cast<float>(k);
  }
  t2.eqnz = 20;
  all1eqnzth("d", 2, 50, e);
  EXPECT_EQ(t2.eqnz, 20);
  EXPECT_EQ(t2.mmnz, 50);
  EXPECT_EQ(t2.eqrow.size(), 50);
  bool same = true;
  for (std::int32_t k = 1; k <= 20; ++k)
    same = same && t2.eqrow(k) == k && t2.eqcol(k) == 2 * k && t2.eqcoef(k) == 0.5f * static_cast<float>(k);
  EXPECT_TRUE(same);

  dalleqnzth(e);
  EXPECT_EQ(m.th[0].mmnz, 0);
  EXPECT_EQ(m.th[1].mmnz, 0);
  EXPECT_FALSE(m.th[1].eqrow.allocated());
  EXPECT_EQ(t2.eqnz, 20);  // the count in use is not changed
  // Every byte requested in this test must have been given back, the arrays replaced when copy 2
  // grew included.
  EXPECT_EQ(lu::lu_alloc_state().bytes_held, 0);
}

}  // namespace
}  // namespace hv
