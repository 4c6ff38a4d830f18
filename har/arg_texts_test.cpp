// Tests of the argument texts of components: one case table per family
// (element positions in the 4-byte, 8-byte and plain forms; set and element
// pairs in the array and one-by-one forms; set names), then the stops.
#include "har/arg_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "har/har_test_support.h"

namespace hv {
namespace {

// Sets: 1 COM (agr, man), 2 REG (usa, eu), 3 IND (names not known), 4 FRM
// (names arrive with the data).
struct Tables {
  std::vector<std::string> stnm = {"COM         ", "REG         ", "IND         ", "FRM         "};
  std::string stelst = "kkue";
  std::vector<std::int32_t> elad4 = {1, 3, 0, 0};
  std::vector<std::int64_t> elad8 = {1, 3, 0, 0};
  std::vector<std::string> stel = {"agr         ", "man         ", "usa         ", "eu          "};
};

struct Text {
  std::string text;
  std::int32_t len = -1;
  bool operator==(const Text&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Text& t) { return o << "[" << t.text << "] " << t.len; }

Text out(const std::string& field, std::int32_t len) { return {field.substr(0, static_cast<std::size_t>(len)), len}; }

struct Positions {
  std::vector<std::int32_t> pos;
  std::vector<std::int32_t> sets;
  std::string sep = ",";
  bool quotes = false;
  bool info = true;
  bool names = false;  // names supplied for the sets of code "e"
  std::size_t room = 40;
};

const std::vector<std::string> kSupplied = {"x1", "x2"};

Text atc4(const Tables& t, const Positions& p) {
  std::string chr(p.room, '#');
  std::int32_t l = -1;
  std::string e(70, ' ');
  hvatc3i4(static_cast<std::int32_t>(p.pos.size()), p.pos, p.info, p.sets, 4, t.stelst, t.elad4, 4, 12, t.stel, p.sep,
           p.quotes, p.names, kSupplied, chr, l, e);
  EXPECT_EQ(chr.size(), p.room);
  return out(chr, l);
}

Text atc8(const Tables& t, const Positions& p, std::vector<std::int64_t> pos8 = {}) {
  if (pos8.empty()) pos8.assign(p.pos.begin(), p.pos.end());
  std::string chr(p.room, '#');
  std::int32_t l = -1;
  std::string e(70, ' ');
  hvatc3i8(static_cast<std::int32_t>(pos8.size()), pos8, p.info, p.sets, 4, t.stelst, t.elad8, 4, 12, t.stel, p.sep,
           p.quotes, p.names, kSupplied, chr, l, e);
  return out(chr, l);
}

Text atc2(const Tables& t, const Positions& p, std::int32_t darg = 7) {
  std::string chr(p.room, '#');
  std::int32_t l = -1;
  std::string e(70, ' ');
  hvatc2(static_cast<std::int32_t>(p.pos.size()), darg, p.pos, p.sets, 4, t.stelst, t.elad4, 4, t.stel, p.sep,
         p.quotes, chr, l, e);
  return out(chr, l);
}

TEST(ArgTexts, ElementPositions) {
  const Tables t;
  struct Case {
    const char* what;
    Positions p;
    Text want;
  };
  const std::vector<Case> cases = {
      {"no argument", {{}, {}}, {"1", 1}},
      {"one argument, quoted, no brackets", {{1}, {1}, ",", true}, {"\"agr\"", 5}},
      {"two arguments", {{1, 2}, {1, 2}}, {"(agr,eu)", 8}},
      {"the whole separator", {{1, 2}, {1, 2}, ", "}, {"(agr, eu)", 9}},
      {"names not known: the position", {{1, 3}, {1, 3}}, {"(agr,3)", 7}},
      {"no set information: positions", {{2, 3}, {1, 2}, ",", false, false}, {"(2,3)", 5}},
      {"quotes on every name", {{2, 1, 4}, {1, 2, 3}, ",", true}, {"(\"man\",\"usa\",4)", 15}},
      {"exact fit", {{1, 2}, {1, 2}, ",", true, true, false, 12}, {"(\"agr\",\"eu\")", 12}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(atc4(t, c.p), c.want) << c.what;
    EXPECT_EQ(atc8(t, c.p), c.want) << c.what;
    if (c.p.info) {
      EXPECT_EQ(atc2(t, c.p), c.want) << c.what;
    }
  }
  // Names supplied by the caller, in turn, for the sets of code "e".
  const Positions supplied{{1, 1, 2}, {4, 1, 4}, ",", true, true, true};
  EXPECT_EQ(atc4(t, supplied), (Text{"(\"x1\",\"agr\",\"x2\")", 17}));
  EXPECT_EQ(atc8(t, supplied), (Text{"(\"x1\",\"agr\",\"x2\")", 17}));
  // The plain form shows the position for code "e".
  EXPECT_EQ(atc2(t, {{1, 7}, {1, 4}}), (Text{"(agr,7)", 7}));
  // 8-byte positions are written in full, without grouping.
  EXPECT_EQ(atc8(t, {{}, {3}}, {3000000000LL}), (Text{"3000000000", 10}));
}

struct Pairs {
  std::vector<std::int32_t> sets;
  std::vector<std::int32_t> elts;
  std::string sep = ",";
  std::size_t room = 40;
};

Text ses3(const Tables& t, const Pairs& p) {
  std::string sech(p.room, '#');
  std::int32_t l = -1;
  std::string e(70, ' ');
  hvses3(static_cast<std::int32_t>(p.sets.size()), p.sep, 15, p.sets, p.elts, 4, t.stnm, t.stelst, t.elad4, 4, t.stel,
         sech, l, e);
  return out(sech, l);
}

Text ses3i8(const Tables& t, const Pairs& p, std::vector<std::int64_t> elts8 = {}) {
  if (elts8.empty()) elts8.assign(p.elts.begin(), p.elts.end());
  std::string sech(p.room, '#');
  std::int32_t l = -1;
  std::string e(70, ' ');
  hvses3i8(static_cast<std::int32_t>(p.sets.size()), p.sep, 15, p.sets, elts8, 4, t.stnm, t.stelst, t.elad8, 4,
           t.stel, sech, l, e);
  return out(sech, l);
}

Text ses2(const Tables& t, const Pairs& p, std::int32_t actdim = -1) {
  std::vector<std::int32_t> s(7, 1), el(7, 0);
  std::copy(p.sets.begin(), p.sets.end(), s.begin());
  std::copy(p.elts.begin(), p.elts.end(), el.begin());
  if (actdim < 0) actdim = static_cast<std::int32_t>(p.sets.size());
  std::string sech(p.room, '#');
  std::int32_t l = -1;
  std::string e(70, ' ');
  hvses2(actdim, p.sep, s[0], s[1], s[2], s[3], s[4], s[5], s[6], el[0], el[1], el[2], el[3], el[4], el[5], el[6], 4,
         t.stnm, t.stelst, t.elad4, 4, t.stel, sech, l, e);
  return out(sech, l);
}

TEST(ArgTexts, SetElementPairs) {
  const Tables t;
  struct Case {
    const char* what;
    Pairs p;
    Text want;
  };
  const std::vector<Case> cases = {
      {"whole set and a quoted name", {{1, 2}, {0, 2}}, {"(COM,\"eu\")", 10}},
      {"free indices in order", {{1, 2}, {-1, -1}}, {"(%1,%2)", 7}},
      {"free indices among others", {{1, 2, 1}, {-3, 0, -9}}, {"(%1,REG,%2)", 11}},
      {"names not known: the number", {{3}, {4}}, {"(4)", 3}},
      {"first character of the separator", {{1, 2}, {0, 2}, ", "}, {"(COM,\"eu\")", 10}},
      {"empty separator: a blank", {{1, 2}, {0, 2}, ""}, {"(COM \"eu\")", 10}},
      {"exact fit", {{1, 2}, {0, 2}, ",", 10}, {"(COM,\"eu\")", 10}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ses3(t, c.p), c.want) << c.what;
    EXPECT_EQ(ses3i8(t, c.p), c.want) << c.what;
    EXPECT_EQ(ses2(t, c.p), c.want) << c.what;
  }
  EXPECT_EQ(ses3(t, {{}, {}}), (Text{" ", 1}));
  EXPECT_EQ(ses3i8(t, {{}, {}}), (Text{" ", 1}));
  EXPECT_EQ(ses2(t, {{}, {}}), (Text{"(", 1}));
  EXPECT_EQ(ses2(t, {{1, 1, 1, 1, 1, 1, 2}, {0, 0, 0, 0, 0, 0, 1}}),
            (Text{"(COM,COM,COM,COM,COM,COM,\"usa\")", 31}));
  EXPECT_EQ(ses3i8(t, {{3}, {0}}, {3000000000LL}), (Text{"(3000000000)", 12}));
}

Text agst(const Tables& t, std::vector<std::int32_t> agsetn, std::int32_t narg, std::int32_t start,
          std::string_view sep, std::size_t room = 40) {
  std::string chr(room, '#');
  std::int32_t l = -1;
  std::string e(70, ' ');
  hvagst(narg, static_cast<std::int32_t>(agsetn.size()), agsetn, start, 4, t.stnm, sep, chr, l, e);
  return out(chr, l);
}

TEST(ArgTexts, SetNames) {
  const Tables t;
  EXPECT_EQ(agst(t, {1, 2, 1}, 3, 1, ","), (Text{"(COM,REG,COM)", 13}));
  EXPECT_EQ(agst(t, {1, 2, 1}, 3, 1, ",", 13), (Text{"(COM,REG,COM)", 13}));
  EXPECT_EQ(agst(t, {9, 3, 4}, 2, 2, ""), (Text{"(IND FRM)", 9}));
  EXPECT_EQ(agst(t, {1}, 0, 1, ","), (Text{"", 0}));
}

// Every stop with its message and class (exit 1 for a user error, 4 for
// an internal one).
TEST(ArgTexts, Stops) {
  testing_child::start_run_state();
  const Tables t;
  Positions quoted{{1, 2}, {1, 2}, ",", true, true, false, 5};
  HAR_EXPECT_STOP(atc4(t, quoted), 1, "E-CHAR too short");
  HAR_EXPECT_STOP(atc8(t, quoted), 1, "E-CHAR too short");
  HAR_EXPECT_STOP(atc2(t, quoted), 1, "E-CHAR too short");
  // The closing bracket is one more than the field holds.
  HAR_EXPECT_STOP((atc4(t, {{1, 2}, {1, 2}, ",", true, true, false, 11})), 1, "E-CHAR too short");
  // A position as a number stops in the number converter.
  HAR_EXPECT_STOP((atc4(t, {{1, 123456}, {1, 3}, ",", false, true, false, 7})), 4,
                  "input character string not long enough");
  HAR_EXPECT_STOP((atc8(t, {{4}, {1}, ",", false, false, false, 3}, {123456})), 4,
                  "input character string not long enough");
  HAR_EXPECT_STOP((atc4(t, {{1}, {4}})), 4, "E-STELST=\"e\" not allowed here");
  HAR_EXPECT_STOP((atc8(t, {{1}, {4}})), 4, "E-STELST=\"e\" not allowed here");
  const auto wide_entries = [&t] {
    std::string chr(40, ' '), e(70, ' ');
    std::int32_t l = 0;
    const std::vector<std::int32_t> pos = {1}, sets = {1};
    hvatc3i4(1, pos, true, sets, 4, t.stelst, t.elad4, 4, 41, t.stel, ",", false, false, {}, chr, l, e);
  };
  HAR_EXPECT_STOP(wide_entries(), 4, "E-ELTNAM is too short");
  HAR_EXPECT_STOP((atc2(t, {{1, 2}, {1, 2}}, 1)), 1, "E-DARG < NARG");
  Tables wide;
  for (std::string& s : wide.stel) s.resize(41, ' ');
  const Positions one{{1}, {1}};
  HAR_EXPECT_STOP(atc2(wide, one), 1, "E-LEN(ELTNAM) < LEN(STEL(1))");
  // The pair forms build the whole text before they check it.
  HAR_EXPECT_STOP((ses3(t, {{1, 1, 1}, {0, 0, 0}, ",", 8})), 4, "E-SECH too small");
  HAR_EXPECT_STOP((ses3i8(t, {{1, 1, 1}, {0, 0, 0}, ",", 8})), 4, "E-SECH too small");
  HAR_EXPECT_STOP((ses2(t, {{1, 1, 1}, {0, 0, 0}, ",", 8})), 4, "E-SECH too small");
  HAR_EXPECT_STOP((ses3(t, {{3}, {123456}, ",", 4})), 4, "input character string not long enough");
  HAR_EXPECT_STOP((ses2(t, {{}, {}}, 8)), 4, "E-Cannot handle ACTDIM>7. Use HVSES3 instead?");
  // The opening bracket counts: 12 places do not hold (COM,REG,COM).
  HAR_EXPECT_STOP((agst(t, {1, 2, 1}, 3, 1, ",", 12)), 1, "E--TYPE: 3  POSITION: 110");
  HAR_EXPECT_STOP((agst(t, {1}, 1, 1, ",", 4)), 1, "should not have been greater than 4");
}

}  // namespace
}  // namespace hv
