// Tests of the duplicate-test hash, the name list and the release of the
// module.
#include "model/dup_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/testing_child.h"
#include "model/alloc_limit.h"

namespace hv {
namespace {

// The hash runs from the last character to the first; trailing blanks do
// not count, blanks only hash to 1.
TEST(DupNames, HashOfAName) {
  struct Case {
    const char* value;
    std::int32_t size, hash;
  };
  std::string e(70, ' ');
  for (const Case& c : {Case{"    ", 7, 1}, Case{"", 7, 1}, Case{"A", 10, 6}, Case{"AB", 1000, 122},
                        Case{"AB   ", 1000, 122}, Case{"BA", 1000, 107}, Case{" A", 100000, 1073}}) {
    std::int32_t h = -1;
    hvelfhsh(c.value, c.size, h, e);
    EXPECT_EQ(h, c.hash) << "'" << c.value << "'";
  }
  // Beyond seven characters the top nibble folds back into the hash.
  std::int32_t h = 0;
  hvelfhsh("ABCDEFGHIJ", 1000003, h, e);
  EXPECT_EQ(h, 913817);
}

TEST(DupNames, ListGrowsKeepingItsNamesAndIsReleasedWithTheTable) {
  testing_child::start_run_state();
  std::string e(70, ' ');
  hvedp1(e);
  hvdup1::State& st = hvdup1::state();
  alldup1("p", 2, e);
  ASSERT_EQ(st.dimdupteststrings, 2);
  st.dupteststrings[0] = "first       ";
  st.dupteststrings[1] = "second      ";
  alldup1("d", 5, e);
  EXPECT_EQ(st.dimdupteststrings, 5);
  ASSERT_EQ(st.dupteststrings.size(), 5u);
  EXPECT_EQ(st.dupteststrings[1], "second      ");
  EXPECT_EQ(st.dupteststrings[4], std::string(12, ' '));
  EXPECT_TRUE(st.dupteststrings2.empty());

  // As every table allocator: the caller's message, status 5014 for a list
  // already held and 1 for a release of one that is not.
  HV_EXPECT_EXIT_CAPTURED(alldup1("p", 3, e), 1, "again");
  EXPECT_NE(testing_child::read_captured("again").out.find("(IOSTAT value is 5014.)"), std::string::npos)
      << testing_child::read_captured("again").out;
  allhst("p", 4, e);
  HV_EXPECT_EXIT_CAPTURED(allhst("p", 4, e), 1, "tableagain");
  EXPECT_NE(testing_child::read_captured("tableagain").out.find("(IOSTAT value is 5014.)"), std::string::npos)
      << testing_child::read_captured("tableagain").out;
  dallhst(e);
  // A table larger than the memory the process could be given.
  HV_EXPECT_EXIT_CAPTURED(
      {
        alloc_limit().max_bytes = 1000;
        allhst("p", 1000, e);
        std::exit(0);
      },
      1, "tablebig");
  EXPECT_NE(testing_child::read_captured("tablebig").out.find("(IOSTAT value is 5014.)"), std::string::npos)
      << testing_child::read_captured("tablebig").out;
  HV_EXPECT_EXIT_CAPTURED(alldup1("d", 4, e), 4, "smaller");
  EXPECT_NE(testing_child::read_captured("smaller").out.find("E-Expect to be increasing size"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(alldup1("x", 4, e), 4, "action");
  EXPECT_NE(testing_child::read_captured("action").out.find("E-Unexpected ACTION"), std::string::npos);

  allhst("p", 4, e);
  hvedp1(e);
  EXPECT_FALSE(st.allocated);
  EXPECT_EQ(st.size, 0);
  EXPECT_FALSE(st.dup_held);
  EXPECT_TRUE(st.dupteststrings.empty());
  // Releasing what is not held does nothing; a list not held cannot grow.
  dalldup1(e);
  hvedp1(e);
  HV_EXPECT_EXIT_CAPTURED(alldup1("d", 4, e), 4, "notheld");
  EXPECT_NE(testing_child::read_captured("notheld").out.find("(IOSTAT value is 1.)"), std::string::npos)
      << testing_child::read_captured("notheld").out;
}

}  // namespace
}  // namespace hv
