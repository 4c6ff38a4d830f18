// Tests of the duplicate-test hash, the name list and the release of the
// module, and of the runtime core's duplicate finder (hvcda) entering its
// strings in this table.
#include "model/dup_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/switches.h"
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

// Terminal output only, as the start-up of a run leaves it.
class DuplicateFinder : public ::testing::Test {
 protected:
  void SetUp() override { testing_child::start_run_state(); }
  void TearDown() override { hvrun().reset(); }
  std::string err = std::string(70, ' ');
};

struct Dup {
  bool isdup;
  std::int32_t p1, p2;
  bool operator==(const Dup&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Dup& d) { return os << d.isdup << " " << d.p1 << " " << d.p2; }

Dup find_dup(std::string_view action, const std::vector<std::string>& list, std::int32_t len, bool ic) {
  std::string err(70, ' ');
  Dup d{true, -1, -1};
  hvcda(action, static_cast<std::int32_t>(list.size()), list, len, ic, d.isdup, d.p1, d.p2, err);
  return d;
}

TEST_F(DuplicateFinder, FindsThePairsInOrder) {
  const std::vector<std::string> list{"a   ", "b   ", "c   ", "d   ", "b   ", "c   ", "B   "};
  EXPECT_EQ(find_dup("first", list, 4, true), (Dup{true, 2, 5}));
  EXPECT_FALSE(hvdup1::state().allocated);
  EXPECT_EQ(find_dup("allfirst", list, 4, true), (Dup{true, 2, 5}));
  EXPECT_EQ(find_dup("allcontinue", list, 4, true), (Dup{true, 3, 6}));
  EXPECT_EQ(find_dup("allcontinue", list, 4, true), (Dup{true, 2, 7}));
  EXPECT_EQ(find_dup("allcontinue", list, 4, true), (Dup{false, 0, 0}));
  EXPECT_TRUE(hvdup1::state().allocated);
  dallhst(err);
  // Case counts without `ignorecase`; only the first characters are checked.
  EXPECT_EQ(find_dup("first", {"B", "b"}, 1, false), (Dup{false, 0, 0}));
  EXPECT_EQ(find_dup("first", {"abX", "abY"}, 2, false), (Dup{true, 1, 2}));
  EXPECT_EQ(find_dup("first", {}, 2, false), (Dup{false, 0, 0}));
  // Many names: colliding slots are probed upwards with wrap-around.
  std::vector<std::string> names;
  for (int k = 0; k < 600; ++k) names.push_back(tf_fit("N" + std::to_string(k * 7919 % 1000), 8));
  names.push_back(names[417]);
  EXPECT_EQ(find_dup("first", names, 8, false), (Dup{true, 418, 601}));
  EXPECT_FALSE(hvdup1::state().allocated);
}

TEST_F(DuplicateFinder, Misuse) {
  const std::vector<std::string> list{"a", "b"};
  bool isdup = false;
  std::int32_t p1 = 0, p2 = 0;
  HV_EXPECT_EXIT_CAPTURED(
      {
        hvcda("first", 2, list, 1, true, isdup, p1, p2, err);
        hvcda("allcontinue", 2, list, 1, true, isdup, p1, p2, err);
      },
      4, "previous");
  EXPECT_NE(testing_child::read_captured("previous").out.find("E-PreviousAction problem"), std::string::npos)
      << testing_child::read_captured("previous").out;
  HV_EXPECT_EXIT_CAPTURED(hvcda("later", 2, list, 1, true, isdup, p1, p2, err), 4, "action");
  EXPECT_NE(testing_child::read_captured("action").out.find("E-Unexpected Action: later"), std::string::npos)
      << testing_child::read_captured("action").out;
}

}  // namespace
}  // namespace hv
