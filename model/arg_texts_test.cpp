// Tests of the argument texts of components: names, quotes, separators,
// positions as numbers, free indices and whole sets, and the stops.
#include "model/arg_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"

namespace hv {
namespace {

// Sets: 1 COM (names agr, man), 2 REG (names usa, eu), 3 IND (no names).
struct Tables {
  std::vector<std::string> stnm = {"COM", "REG", "IND"};
  // The "u" of IND is neither "k" nor "e", which sends its positions down the number path.
  std::string stelst = "kku";
  // Same start positions in two widths: hvses3 takes 32-bit ones, hvatc3i8 64-bit ones. IND's 0 is
  // not read, since its names are not known.
  std::vector<std::int32_t> elad4 = {1, 3, 0};
  std::vector<std::int64_t> elad8 = {1, 3, 0};
  // Names are padded to the 12 characters passed as lenstringsinstel, so the expected texts also
  // show the trimming.
  std::vector<std::string> stel = {"agr         ", "man         ", "usa         ", "eu          "};
};

// Returns just the used part of the field. `info` false asks for positions as numbers, and `room`
// sets the field width for the overflow case.
std::string atc(const Tables& t, std::vector<std::int64_t> pos, std::vector<std::int32_t> sets, std::string_view sep,
                bool quotes, bool info = true, std::size_t room = 40) {
  std::string chr(room, ' ');
  std::int32_t l = 0;
  std::string e(70, ' ');
  hvatc3i8(static_cast<std::int32_t>(pos.size()), pos, info, sets, 3, t.stelst, t.elad8, 4, 12, t.stel, sep, quotes,
           false, {}, chr, l, e);
  // The builder must blank-pad the field, not shrink it to the text.
  EXPECT_EQ(chr.size(), room);
  return chr.substr(0, static_cast<std::size_t>(l));
}

// The fixed dimensions 15, 3 and 4 fill parameters that hvses3 ignores.
std::string ses(const Tables& t, std::vector<std::int32_t> sets, std::vector<std::int32_t> elts, std::size_t room = 40) {
  std::string sech(room, ' ');
  std::int32_t l = 0;
  std::string e(70, ' ');
  hvses3(static_cast<std::int32_t>(sets.size()), ",", 15, sets, elts, 3, t.stnm, t.stelst, t.elad4, 4, t.stel, sech, l,
         e);
  return sech.substr(0, static_cast<std::size_t>(l));
}

TEST(ArgTexts, ElementPositionsAsNamesOrNumbers) {
  const Tables t;
  EXPECT_EQ(atc(t, {}, {}, ",", false), "1");
  EXPECT_EQ(atc(t, {1}, {1}, ",", true), "\"agr\"");
  EXPECT_EQ(atc(t, {1, 2}, {1, 2}, ",", false), "(agr,eu)");
  EXPECT_EQ(atc(t, {1, 2}, {1, 2}, ", ", false), "(agr, eu)");
  // Known and unknown names mix within one text: COM gives a name, IND a number.
  EXPECT_EQ(atc(t, {2, 3}, {1, 3}, ":", false), "(man:3)");
  EXPECT_EQ(atc(t, {2, 3}, {1, 2}, ",", false, false), "(2,3)");
  // Larger than 32 bits can hold, so a narrowing anywhere on the way would show.
  EXPECT_EQ(atc(t, {3000000000LL}, {3}, ",", false), "3000000000");
}

TEST(ArgTexts, SetElementPairs) {
  const Tables t;
  EXPECT_EQ(ses(t, {1, 2}, {0, 2}), "(COM,\"eu\")");
  EXPECT_EQ(ses(t, {1, 2}, {-1, -1}), "(%1,%2)");
  EXPECT_EQ(ses(t, {1, 2, 3}, {-1, -1, 4}), "(%1,%2,4)");
  EXPECT_EQ(ses(t, {}, {}), " ");
}

TEST(ArgTexts, StopsOfTheBuilders) {
  testing_child::start_run_state();
  const Tables t;
  // "(" takes 1 of the 5 characters and the quoted agr needs 5, so the first name already
  // overflows.
  HV_EXPECT_EXIT_CAPTURED(atc(t, {1, 2}, {1, 2}, ",", true, true, 5), 1, "chartooshort");
  EXPECT_NE(testing_child::read_captured("chartooshort").out.find("E-CHAR too short"), std::string::npos);
  // The full text (COM,COM,COM) has 13 characters against a room of 8.
  HV_EXPECT_EXIT_CAPTURED(ses(t, {1, 1, 1}, {0, 0, 0}, 8), 4, "sechsmall");
  EXPECT_NE(testing_child::read_captured("sechsmall").out.find("E-SECH too small"), std::string::npos);
  // Calls hvatc3i8 directly because the helper takes its status letters from the tables; here set
  // 1 has "e" while useargeltnam is false.
  HV_EXPECT_EXIT_CAPTURED(
      {
        std::string chr(40, ' ');
        std::int32_t l = 0;
        std::string e(70, ' ');
        const std::vector<std::int64_t> pos = {1};
        const std::vector<std::int32_t> sets = {1};
        hvatc3i8(1, pos, true, sets, 3, "e", t.elad8, 4, 12, t.stel, ",", false, false, {}, chr, l, e);
      },
      4, "stelste");
  EXPECT_NE(testing_child::read_captured("stelste").out.find("E-STELST=\"e\" not allowed here"), std::string::npos);
}

}  // namespace
}  // namespace hv
