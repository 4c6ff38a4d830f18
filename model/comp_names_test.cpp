// Tests of component positions and names: the inversion of component
// numbers for one to seven arguments and beyond 2^31 components, its
// stops, variable components by name, and the columns of the equation
// system with and without the set tables.
#include "model/comp_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "har/har_test_support.h"

namespace hv {
namespace {

// Takes the argument count from the size list, so a test can pass eight sizes to provoke the stop.
// The 7 is the declared length, which hvcnta ignores.
std::vector<std::int32_t> positions(std::int64_t cmpno, const std::vector<std::int32_t>& sizes) {
  std::vector<std::int32_t> arg(sizes.size(), 0);
  std::string e(70, ' ');
  hvcnta(cmpno, static_cast<std::int32_t>(sizes.size()), 7, sizes, arg, e);
  return arg;
}

// Every component of arrays of one to seven arguments, against positions
// counted with the first argument running fastest.
TEST(CompNames, PositionsOfEveryComponent) {
  // The prefixes of this list give one to seven arguments. The size 1 in fourth place checks an
  // argument that adds nothing to the component number.
  const std::vector<std::int32_t> all = {3, 2, 4, 1, 2, 3, 2};
  for (std::size_t n = 1; n <= all.size(); ++n) {
    const std::vector<std::int32_t> sizes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    // Expected positions are counted up like an odometer, without any division, so they do not
    // share the arithmetic of hvcnta.
    std::vector<std::int32_t> want(n, 1);
    std::int64_t count = 1;
    for (std::int32_t s : sizes) count *= s;
    for (std::int64_t c = 1; c <= count; ++c) {
      ASSERT_EQ(positions(c, sizes), want) << n << " arguments, component " << c;
      for (std::size_t k = 0; k < n; ++k) {
        // Steps the first position and carries into the next one when it passes its size: with
        // sizes 3, 2, (3,1) becomes (4,1), then (1,2).
        if (++want[k] <= sizes[k]) break;
        want[k] = 1;
      }
    }
  }
  // Worked by hand: 4 - 1 = 0 + 1 * 3, so the first position is 1 and the second 2.
  EXPECT_EQ(positions(4, {3, 2}), (std::vector<std::int32_t>{1, 2}));
}

TEST(CompNames, PositionsBeyondTwoToThe31) {
  const std::vector<std::int32_t> sizes = {60000, 60000, 2};
  // 60000 * 60000 is 3600000000, more than 32 signed bits hold, so the products here have to be
  // formed in 8 bytes.
  const std::int64_t s1 = 60000, s12 = s1 * 60000;
  struct Case {
    std::vector<std::int32_t> pos;
  };
  // Covers both ends of the array and both sides of the step to the third argument: component
  // 3600000000 is the last with third position 1, and the next one is (1,1,2).
  for (const Case& c : std::vector<Case>{{{1, 1, 1}},
                                         {{60000, 60000, 1}},
                                         {{1, 1, 2}},
                                         {{12345, 54321, 2}},
                                         {{60000, 35792, 1}},
                                         {{60000, 60000, 2}}}) {
    const std::int64_t cmp = c.pos[0] + (c.pos[1] - 1) * s1 + (c.pos[2] - 1) * s12;
    EXPECT_EQ(positions(cmp, sizes), c.pos) << cmp;
  }
  // The first component number past the signed 4-byte range: 2147483647 / 60000 is 35791 with
  // remainder 23647, and adding 1 to both gives the positions.
  EXPECT_EQ(positions(2147483648LL, sizes), (std::vector<std::int32_t>{23648, 35792, 1}));
}

TEST(CompNames, PositionStops) {
  testing_child::start_run_state();
  // Component 7 is one past the end of a 3 by 2 array: 6 / 3 = 2 reaches the size 2. The same call
  // is checked twice, for the line of values and for the message.
  HAR_EXPECT_STOP((positions(7, {3, 2})), 4, "CMPNO=7, NARG=2, N1=2.000000, SETSZ(NARG)=2.000000");
  HAR_EXPECT_STOP((positions(7, {3, 2})), 4, "E-CMPNO too big");
  HAR_EXPECT_STOP((positions(0, {3, 2})), 4, "E-Argument out of range");
  // The zero size stands before the last argument on purpose, as there it becomes part of a
  // divisor.
  HAR_EXPECT_STOP((positions(1, {3, 0, 2})), 4, "E-Cannot divide by DIV here");
  HAR_EXPECT_STOP((positions(1, {1, 1, 1, 1, 1, 1, 1, 1})), 4, "E-NARG too big");
}

// Sets: 1 COM (agr, man), 2 REG (usa, eu), 3 FIV (five elements, names not
// known). Variables: 1 x(COM,REG), 2 s scalar, 3 v(COM), 4 z(FIV).
struct Model {
  // The lists depend on each other: vcstn holds as many entries per variable as vcnind says, here
  // 1, 2 for x, none for s, 1 for v and 3 for z. Changing one count shifts the sets of the
  // variables after it.
  std::vector<std::string> vcnam = {"x", "s", "v", "z"};
  std::vector<std::int32_t> vcnind = {2, 0, 1, 1};
  std::vector<std::int32_t> vcstn = {1, 2, 1, 3};
  std::vector<std::int32_t> ssz = {2, 2, 5};
  std::string stelst = "kku";
  // Entry where the names of a set begin in stel: COM at 1, REG at 3. FIV has no names there and
  // gets 0.
  std::vector<std::int32_t> elad = {1, 3, 0};
  std::vector<std::string> stel = {"agr         ", "man         ", "usa         ", "eu          "};
};

// Text and reported length are compared together, so a right text with a wrong length fails too.
struct Named {
  std::string text;
  std::int32_t len = -1;
  bool operator==(const Named&) const = default;
};
// Lets a failed comparison print the text, in brackets so that blanks at its ends show.
std::ostream& operator<<(std::ostream& o, const Named& t) { return o << "[" << t.text << "] " << t.len; }

// The buffer starts full of # marks, so the check of the tail proves that hvcta2 padded chr with
// blanks after the text.
Named cta2(const Model& m, std::int32_t vcno, std::int64_t cmpno, bool quotes) {
  std::string chr(30, '#'), e(70, ' ');
  std::int32_t l = -1;
  hvcta2(vcno, cmpno, 4, 4, m.vcnam, m.vcnind, 4, m.vcstn, 3, m.stelst, m.ssz, m.elad, 4, m.stel, ",", quotes, chr, l,
         e);
  EXPECT_EQ(chr.substr(static_cast<std::size_t>(l)), std::string(30 - static_cast<std::size_t>(l), ' '));
  return {chr.substr(0, static_cast<std::size_t>(l)), l};
}

TEST(CompNames, VariableComponents) {
  const Model m;
  EXPECT_EQ(cta2(m, 2, 1, false), (Named{"s", 1}));
  EXPECT_EQ(cta2(m, 3, 1, false), (Named{"v(agr)", 6}));
  EXPECT_EQ(cta2(m, 3, 1, true), (Named{"v(\"agr\")", 8}));
  // Component 3 of the 2 by 2 variable x: 3 - 1 = 0 + 1 * 2, so first element of COM, second of
  // REG.
  EXPECT_EQ(cta2(m, 1, 3, false), (Named{"x(agr,eu)", 9}));
  EXPECT_EQ(cta2(m, 1, 3, true), (Named{"x(\"agr\",\"eu\")", 13}));
  // FIV has no element names, so the position itself is written, without quotes although they are
  // asked for.
  EXPECT_EQ(cta2(m, 4, 4, true), (Named{"z(4)", 4}));
  testing_child::start_run_state();
  HAR_EXPECT_STOP(cta2(m, 5, 1, false), 4, "E-VCNO out of range");
  HAR_EXPECT_STOP(cta2(m, 0, 1, false), 4, "E-VCNO out of range");
}

struct Columns {
  std::vector<std::int32_t> endcmp, ncomp, endlst;
};

// One flag switches the argument, set and element tables together. The number of variables comes
// from endcmp, so a shorter list uses just the first variables of the model.
Named column(const Model& m, const Columns& c, std::int32_t colno, bool tables) {
  std::string chr(40, '#'), e(70, ' ');
  std::int32_t l = -1;
  eqdvlh(colno, 4, static_cast<std::int32_t>(c.endcmp.size()), m.vcnam, c.ncomp, c.endcmp,
         static_cast<std::int32_t>(c.endlst.size()), c.endlst, tables, m.vcnind, 4, m.vcstn, tables, 3, 3, m.ssz,
         m.stelst, m.elad, tables, 4, m.stel, chr, l, e);
  return {chr.substr(0, static_cast<std::size_t>(l)), l};
}

TEST(CompNames, ColumnsOfTheEquationSystem) {
  const Model m;
  // x wholly endogenous, s not at all, v partly (its second component),
  // z partly (components 1, 4, 5).
  const Columns c{{4, 0, 1, 3}, {4, 1, 2, 5}, {2, 1, 4, 5}};
  struct Case {
    std::int32_t col;
    Named with_tables, without;
  };
  // Column 5 passes the four of x and the empty s and takes the first entry of endlst, component 2
  // of v. Columns 7 and 8 skip that entry and read 4 and 5 for z.
  const std::vector<Case> cases = {
      {1, {"x(\"agr\",\"usa\")", 14}, {"Variable \"x\", component number 1", 32}},
      {3, {"x(\"agr\",\"eu\")", 13}, {"Variable \"x\", component number 3", 32}},
      {5, {"v(\"man\")", 8}, {"Variable \"v\", component number 2", 32}},
      {7, {"z(4)", 4}, {"Variable \"z\", component number 4", 32}},
      {8, {"z(5)", 4}, {"Variable \"z\", component number 5", 32}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(column(m, c, k.col, true), k.with_tables) << k.col;
    EXPECT_EQ(column(m, c, k.col, false), k.without) << k.col;
  }
  // The worked columns: endogenous counts (2, 0, 3) of (2, 4, 5).
  const Columns w{{2, 0, 3}, {2, 4, 5}, {1, 4, 5}};
  EXPECT_EQ(column(m, w, 2, false), (Named{"Variable \"x\", component number 2", 32}));
  // Column 4 is the second of the third variable. The first is wholly endogenous and uses no entry
  // of endlst, so entry 2 is read, component 4.
  EXPECT_EQ(column(m, w, 4, false), (Named{"Variable \"v\", component number 4", 32}));
  testing_child::start_run_state();
  // The counts 2, 0, 3 make five columns, so 6 lies just past the end and 0 just before the start.
  HAR_EXPECT_STOP(column(m, w, 6, false), 4, "E-variable number not found");
  HAR_EXPECT_STOP(column(m, w, 0, false), 4, "E-variable number not found");
}

}  // namespace
}  // namespace hv
