// 4-byte element counts with the too-large test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/array_sizes.h"
#include "model/capacity_growth.h"
#include "model/mgbas1.h"
#include "model/coef_tables.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;

// Sets of sizes 0, 3, 50000, 2147483647, 65536 and 65537; coefficients and
// variables over them.
class ArraySizes : public ::testing::Test {
 protected:
  // Each test starts from fresh run state and empty model tables. The set and coefficient tables
  // are allocated before they are filled, because sizes and coefficients are written by index;
  // room is asked for 6 sets and 10 coefficients, so a test should not add more than that.
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    allst("p", 6, e_);
    allcs(10, e_);
    Mqmgcom1& m = mqmgcom1();
    m.numst = 6;
    // Set numbers are one more than the index here: set 1 has size 0, set 3 has 50000 and set 4
    // the largest 4-byte integer.
    const IV sizes{0, 3, 50000, 2147483647, 65536, 65537};
    for (std::size_t k = 0; k < sizes.size(); ++k) m.ssz[k] = sizes[k];
  }
  // Adds a coefficient over the given set numbers and returns its own number, counted from 1,
  // ready to pass to the size functions.
  std::int32_t coef(const IV& sets, char tp = 'r', std::int32_t chlen = 0) {
    Mqmgcom1& m = mqmgcom1();
    const auto c = static_cast<std::size_t>(m.numcs++);
    m.csnam[c] = tf_fit("C" + std::to_string(c + 1), 12);
    m.cstp[c] = tp;
    m.cschlen[c] = chlen;
    m.csnind[c] = static_cast<std::int32_t>(sets.size());
    // Taken before the sets are appended, so it is the 1-based place of the first of them. From an
    // empty list, `coef({})` and then `coef({1, 2})` both start at 1, and the next one starts at
    // 3.
    m.csstnp[c] = static_cast<std::int32_t>(m.csstn.size()) + 1;
    for (std::int32_t s : sets) m.csstn.push_back(s);
    return m.numcs;
  }
  // Works as `coef` does, but the variable tables grow by one entry here and need no earlier
  // allocation.
  std::int32_t variable(const IV& sets, char status) {
    Mqmgcom1& m = mqmgcom1();
    const auto v = static_cast<std::size_t>(m.numvc++);
    m.vcnam.push_back(tf_fit("v" + std::to_string(v + 1), 15));
    m.vcstat.push_back(status);
    m.vcnind.push_back(static_cast<std::int32_t>(sets.size()));
    m.vcstnp.push_back(static_cast<std::int32_t>(m.vcstn.size()) + 1);
    for (std::int32_t s : sets) m.vcstn.push_back(s);
    return m.numvc;
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(ArraySizes, CountsAndTheLargestArrays) {
  EXPECT_EQ(mgcvsiz("cs", coef({}), e_), 1);
  // Sizes 0 and 3: an empty set makes an empty array, which is a count and not an error.
  EXPECT_EQ(mgcvsiz("cs", coef({1, 2}), e_), 0);
  EXPECT_EQ(mgcvsiz("cs", coef({2, 2}, 's', 5), e_), 45);
  // Exactly the largest 4-byte integer still passes.
  EXPECT_EQ(mgcvsiz("cs", coef({4}), e_), 2147483647);
  // Not in the condensed model: not tested, the 4-byte product as formed.
  EXPECT_EQ(mgcvsiz("vc", variable({3, 3}, 'o'), e_), static_cast<std::int32_t>(2500000000u));

  // The fifth coefficient of this test, which is why the message below names C5; adding one above
  // would change that name.
  const std::int32_t big = coef({3, 3});
  // The 8-byte count of the same coefficient is returned without a stop.
  EXPECT_EQ(mgcvsizi8("cs", big, e_), 2500000000LL);
  // An array that is too large ends with status 1, the user error class; the bad number and kind
  // further down end with 4.
  HV_EXPECT_EXIT_CAPTURED(mgcvsiz("cs", big, e_), 1, "big");
  const std::string out = testing_child::read_captured("big").out;
  EXPECT_NE(out.find("  %% It seems that the array for Coefficient C5 has size\n    larger than 2147483647. At "
                     "present HOLVARD does not allow such arrays."),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("4.1.1"), std::string::npos) << out;
  // The stop comes after the explanation and its manual reference.
  EXPECT_LT(out.find("4.1.1"), out.find("E-One array too large"));
  EXPECT_NE(out.find("E-One array too large"), std::string::npos);

  // 65536 x 65537 wraps to a positive 4-byte product; the exact one is too
  // large all the same.
  const std::int32_t wraps = variable({5, 6}, 'c');
  HV_EXPECT_EXIT_CAPTURED(mgcvsiz("vc", wraps, e_), 1, "wraps");
  // The untested variable above was v1, so the one that stops is v2.
  EXPECT_NE(testing_child::read_captured("wraps").out.find("array for Variable v2 has size"), std::string::npos);

  HV_EXPECT_EXIT_CAPTURED(mgcvsiz("cs", 99, e_), 4, "csno");
  EXPECT_NE(testing_child::read_captured("csno").out.find("E - csno out of range"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(mgcvsiz("xx", 1, e_), 4, "kind");
  EXPECT_NE(testing_child::read_captured("kind").out.find("E-bad csvctp (cs/vc)"), std::string::npos);
}

TEST_F(ArraySizes, BytesAndRecords) {
  struct Case {
    IV sets;
    char tp;
    std::int32_t chlen;
    bool dbl;
    std::int64_t bytes;
  };
  const Case cases[] = {
      {{2, 2}, 'r', 0, false, 36}, {{2, 2}, 'r', 0, true, 72}, {{2}, 'i', 0, false, 12},
      // A string-valued coefficient: one byte per character, counted once.
      {{2, 2}, 's', 5, false, 45}, {{1}, 'r', 0, false, 0},   {{}, 'x', 0, false, 0},
  };
  for (const Case& c : cases) {
    // The byte functions read this shared switch when they are called, so it must be set before
    // them.
    mgbas1().usedoublec = c.dbl;
    const std::int32_t n = coef(c.sets, c.tp, c.chlen);
    EXPECT_EQ(mgcvsizbytes("cs", n, e_), c.bytes) << n;
    // `mgcssizebytes` does not count for itself; the count has to be recorded first, and then both
    // ways must give the same bytes.
    mqmgcom1().cssize[static_cast<std::size_t>(n - 1)] = mgcvsizi8("cs", n, e_);
    EXPECT_EQ(mgcssizebytes(n), c.bytes) << n;
    // Case 6 has the unknown type 'x', for which `mgtarsz2` stops, so coefficient 1 stands in for
    // it here; the stop itself is tested after the loop.
    mgtarsz2("cs", n == 6 ? 1 : n, e_);  // never too large on this build
  }
  mgbas1().usedoublec = false;
  // Sizes 3 and 50000 at 4 bytes a value: 150000 x 4 = 600000.
  EXPECT_EQ(mgcvsizbytes("vc", variable({2, 3}, 'o'), e_), 600000);
  HV_EXPECT_EXIT_CAPTURED(mgtarsz2("cs", 6, e_), 4, "cstp");
  EXPECT_NE(testing_child::read_captured("cstp").out.find("E-Unexpected CSTP: x"), std::string::npos);

  // Records: N = 0, 1, 180 give 2; 181 gives 3; 361 gives 4.
  mqmgcom1().ssz[0] = 0;
  EXPECT_EQ(mgcsmr(coef({1}), e_), 2);
  const std::pair<std::int32_t, std::int64_t> recs[] = {{1, 2}, {180, 2}, {181, 3}, {361, 4}};
  for (const auto& [n, want] : recs) {
    // The last coefficient lies over set 1 alone, so changing that set's size changes its number
    // of values without adding another coefficient.
    mqmgcom1().ssz[0] = n;
    EXPECT_EQ(mgcsmr(mqmgcom1().numcs, e_), want) << n;
  }
}

TEST_F(ArraySizes, IndexStackGrowsToTwiceTheNeed) {
  mgaiinsvsk(dxinc3().iins_held ? "d" : "p", 5, 5, e_);
  // A need of 40 gives 80 entries.
  mgincp(40, dxinc3().dim_iins_values_stack, "Dim_IINS_Values_Stack", e_);
  EXPECT_EQ(dxinc3().dim_iins_values_stack, 80);
  // The table now stands at 80 but the call says 7, and this mismatch must stop the run.
  HV_EXPECT_EXIT_CAPTURED(mgincp(400, 7, "Dim_IINS_Values_Stack", e_), 4, "iins");
  EXPECT_NE(testing_child::read_captured("iins").out.find("E-curval/Dim_IINS_Values_Stack problem"),
            std::string::npos);
  // The element table from nothing: grown to the need, nothing copied.
  allel(dxinc3().el_held ? "d" : "p", 0, e_);
  // The recorded size is set to 0 so that it agrees with the current size passed in the next call.
  dxinc3().mmel = 0;
  mgincp(5, 0, "MMEL", e_);
  // Unlike the stack above, this table grows to the need itself, 5, and not to twice that.
  EXPECT_EQ(dxinc3().mmel, 5);
}

}  // namespace
}  // namespace hv
