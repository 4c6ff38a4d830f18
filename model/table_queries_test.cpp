// Tests of the table queries: the enclosing loop of a group, loop indices
// of the open loops, submatrices, variable positions, work-array starts
// (with the 4-byte limit), VoduRar marks, the 8-byte element starts and the
// growth of the string work cells.
#include "model/table_queries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/har_test_support.h"
#include "model/mqmgcom1.h"

namespace hv {
namespace {

class TableQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
  }
  std::string e_ = std::string(70, ' ');
};

Tploopig mark(std::int32_t igno, char type, std::int32_t match, std::int32_t index = 0, std::int32_t set = 0) {
  Tploopig r;
  r.igno = igno;
  r.beginendtype = type;
  r.matchingigno = match;
  r.indexnumber = index;
  r.setnumber = set;
  return r;
}

TEST_F(TableQueries, EnclosingLoopOfAGroup) {
  // Loops over groups 3-10 and 5-8.
  Mqmgcom1& m = mqmgcom1();
  m.loopigarray[0] = mark(3, 'b', 10);
  m.loopigarray[1] = mark(5, 'b', 8);
  m.loopigarray[2] = mark(8, 'e', 5);
  m.loopigarray[3] = mark(10, 'e', 3);
  m.numloopig = 4;
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
      {7, 3}, {9, 3}, {3, 3}, {10, 10}, {11, 11}, {6, 3}, {5, 3}, {1, 1}};
  for (const auto& [g, want] : cases) EXPECT_EQ(enclosing_loop_start_igno(g), want) << g;
  m.numloopig = 0;
  EXPECT_EQ(enclosing_loop_start_igno(7), 7);
}

TEST_F(TableQueries, LoopIndicesOfTheOpenLoops) {
  Mqmgcom1& m = mqmgcom1();
  const std::vector<std::string> innam = {"i           ", "J           ", "I           ", "ABCDEFGHIJKL"};
  m.igtbn = {0, 0, 1, 0, 2, 3, 4};
  // Open loops, outermost first: i over set 4 (group 3), I over set 6
  // (group 5), J over set 7 (group 6), the long name over set 9 (group 7).
  m.loopigstack[0] = mark(3, 'b', 10, 1, 4);
  m.loopigstack[1] = mark(5, 'b', 8, 3, 6);
  m.loopigstack[2] = mark(6, 'b', 7, 2, 7);
  m.loopigstack[3] = mark(7, 'b', 7, 4, 9);
  m.toploopigstack = 4;
  struct Case {
    const char* name;
    bool is;
    std::int32_t index, set, loop;
  };
  const std::vector<Case> cases = {
      {"I", true, 1, 4, 1},    // the outer of two loops over an index of the same name
      {"i", true, 1, 4, 1},
      {"j", true, 2, 7, 3},
      {"abcdefghijklmn", true, 4, 9, 4},  // the first 12 characters
      {"k", false, -1, -1, -1},
  };
  for (const Case& c : cases) {
    bool is = !c.is;
    std::int32_t index = 0, set = 0, loop = 0;
    indexisloopindex2(c.name, 4, innam, is, index, set, loop, e_);
    EXPECT_EQ(is, c.is) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
    EXPECT_EQ(set, c.set) << c.name;
    EXPECT_EQ(loop, c.loop) << c.name;
    is = !c.is;
    index = set = 0;
    indexisloopindex(c.name, 4, innam, is, index, set, e_);
    EXPECT_EQ(is, c.is) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
    EXPECT_EQ(set, c.set) << c.name;
  }
  m.toploopigstack = 0;
  bool is = true;
  std::int32_t index = 0, set = 0;
  indexisloopindex("i", 4, innam, is, index, set, e_);
  EXPECT_FALSE(is);
}

TEST_F(TableQueries, SubmatricesAndVariablePositions) {
  Mqmgcom1& m = mqmgcom1();
  m.sminfo = {{1, 2}, {2, 2}, {2, 1}};
  m.numsm = 3;
  std::int32_t sm = 0;
  findsmno(2, 2, sm, e_);
  EXPECT_EQ(sm, 2);
  findsmno(1, 2, sm, e_);
  EXPECT_EQ(sm, 3);
  HAR_EXPECT_STOP(findsmno(1, 1, sm, e_), 4, "E-Did not find SMNO");

  // Variable 1 a scalar, variable 2 over sets of sizes 3, 2 and 60000,
  // variable 3 over 60000, 60000 and 2.
  m.mmnvc = 3;
  m.vcnind = {0, 3, 3, 0};
  m.vcmult.assign(21, 0);
  m.vcmult[1 + 3] = 3;
  m.vcmult[1 + 6] = 6;
  m.vcmult[2 + 3] = 60000;
  m.vcmult[2 + 6] = 3600000000LL;
  EXPECT_EQ(vcarrpos(1, std::vector<std::int32_t>{}, e_), 1);
  EXPECT_EQ(vcarrpos(2, std::vector<std::int32_t>{2, 2, 3}, e_), 2 + 3 + 12);
  EXPECT_EQ(vcarrpos(3, std::vector<std::int32_t>{7, 1, 2}, e_), 3600000007LL);
}

// Variables over one set each, of the sizes and statuses given.
void variables(const std::vector<std::int32_t>& sizes, const std::string& status) {
  Mqmgcom1& m = mqmgcom1();
  const auto n = static_cast<std::int32_t>(sizes.size());
  m.numvc = m.mmnvc = n;
  m.numst = m.mmnst = n;
  m.ssz = sizes;
  m.vcnind.assign(static_cast<std::size_t>(n) + 1, 1);
  m.vcstnp.clear();
  m.vcstn.clear();
  for (std::int32_t v = 1; v <= n; ++v) {
    m.vcstnp.push_back(v);
    m.vcstn.push_back(v);
  }
  m.vcstat.assign(status.begin(), status.end());
  m.vcnam.assign(static_cast<std::size_t>(n), std::string(15, ' '));
  if (n > 0) m.vcnam.back() = tf_fit("big", 15);
  m.vcwkst.assign(static_cast<std::size_t>(n) + 1, -9);
}

TEST_F(TableQueries, WorkArrayStarts) {
  variables({4, 6, 2}, "cob");
  setupvcwkst(e_);
  EXPECT_EQ(mqmgcom1().vcwkst, (std::vector<std::int32_t>{1, 0, 5, 7}));
  variables({4, 6, 2, 3}, "BcXb");
  setupvcwkst(e_);
  EXPECT_EQ(mqmgcom1().vcwkst, (std::vector<std::int32_t>{1, 5, 0, 11, 14}));
  variables({}, "");
  setupvcwkst(e_);
  EXPECT_EQ(mqmgcom1().vcwkst, (std::vector<std::int32_t>{1}));
  // The start after the last variable is the largest 4-byte value ...
  variables({1073741823, 1073741823}, "cc");
  setupvcwkst(e_);
  EXPECT_EQ(mqmgcom1().vcwkst, (std::vector<std::int32_t>{1, 1073741824, 2147483647}));
  // ... one more component stops the run, naming the variable.
  variables({1073741823, 1073741824}, "cc");
  HAR_EXPECT_STOP(setupvcwkst(e_), 4, "E-Work arrays too large at variable big");
}

TEST_F(TableQueries, VoduRarMarks) {
  mqmgcom1().stvodurar = {'y', 'n', ' '};
  EXPECT_TRUE(stisvodurar(1, e_));
  EXPECT_FALSE(stisvodurar(2, e_));
  HAR_EXPECT_STOP(stisvodurar(3, e_), 4, "E-Unexpected STVODURAR for small set:");
}

TEST_F(TableQueries, EightByteElementStarts) {
  Mqmgcom1& m = mqmgcom1();
  m.mmnst = 4;
  m.numst = 2;
  m.stadd = {1, 5, 9, 9};
  setupeladi8(e_);
  EXPECT_EQ(m.eladi8, (std::vector<std::int64_t>{1, 5, 0, 0}));
  m.stadd[0] = 3;
  setupeladi8(e_);
  EXPECT_EQ(m.eladi8, (std::vector<std::int64_t>{3, 5, 0, 0}));
  dealleladi8(e_);
  EXPECT_TRUE(m.eladi8.empty());
  dealleladi8(e_);
  EXPECT_FALSE(m.eladi8_held);
}

TEST_F(TableQueries, StringWorkCellsGrow) {
  Mqmgcom1& m = mqmgcom1();
  m.dxstrwork = {'a', 'b', 'c', 'd'};
  m.dimdxstrwork = 4;
  m.topdxstrwork = 3;
  m.dxstrwork_held = true;
  incsizedxstrwork(10, e_);
  EXPECT_EQ(m.dimdxstrwork, 10);
  ASSERT_EQ(m.dxstrwork.size(), 10u);
  EXPECT_EQ(std::string(m.dxstrwork.begin(), m.dxstrwork.begin() + 3), "abc");
  incsizedxstrwork(3, e_);
  EXPECT_EQ(m.dimdxstrwork, 3);
  EXPECT_EQ(std::string(m.dxstrwork.begin(), m.dxstrwork.end()), "abc");
  HAR_EXPECT_STOP(incsizedxstrwork(2, e_), 4, "E-New size below the cells in use");
  m.dxstrwork_held = false;
  HAR_EXPECT_STOP(incsizedxstrwork(20, e_), 4, "Trying to deallocate something not allocated");
}

}  // namespace
}  // namespace hv
