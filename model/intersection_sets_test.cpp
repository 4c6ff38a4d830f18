// Tests of the additions to the model tables: intersection sets with their
// names, labels, expressions and subsets, evaluated afterwards like any set
// defined by an expression; the search for them; system set names; needed
// mappings; code names.
#include "model/intersection_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/har_test_support.h"
#include "model/mapping_tables.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/setexp_eval.h"
#include "model/setexp_stacks.h"
#include "model/symbol_entries.h"

namespace hv {
namespace {

struct SetDef {
  std::string name;
  std::vector<std::string> elts;
};

// Tables for the sets given (elements known), with room for `setroom`
// sets, `ssroom` subsets of which `numss` are in use, and stored
// expressions for `exproom` sets.
void load(const std::vector<SetDef>& sets, std::int32_t setroom, std::int32_t ssroom, std::int32_t numss,
          std::int32_t exproom) {
  // The resets come before the allocations, so each test starts from empty tables, whatever an
  // earlier one left behind.
  testing_child::start_run_state();
  reset_mqmgcom1();
  reset_set_neighbours();
  reset_mgbas1();
  reset_table_lists();
  std::string e(70, ' ');
  allst("p", setroom, e);
  allss("p", ssroom, e);
  mgantermnsing(exproom, e);
  // Four terms hold one intersection but not two, so a second one has to enlarge the array.
  mgasetexparray(4, e);
  mgasetsingletonarray(1, e);
  mgasetexpstack(false, e);
  std::int32_t total = 0;
  // All elements go into one list, which is obtained once, so the total must be known first.
  for (const SetDef& s : sets) total += static_cast<std::int32_t>(s.elts.size());
  allel("p", total, e);
  Mqmgcom1& m = mqmgcom1();
  std::int32_t next = 1;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const auto size = static_cast<std::int32_t>(sets[k].elts.size());
    m.stnam[k] = tf_fit(sets[k].name, 12);
    m.ssz[k] = m.stszub[k] = size;
    // 1-based number of the set's first element in the shared list; `next` moves on by one for
    // each element stored.
    m.stadd[k] = next;
    m.stelst[k] = 'k';
    for (const std::string& el : sets[k].elts) {
      dxinc3().stel[static_cast<std::size_t>(next - 1)] = tf_fit(el, 12);
      dxinc3().longstel[static_cast<std::size_t>(next - 1)] = tf_fit(el, 40);
      ++next;
    }
  }
  m.numst = static_cast<std::int32_t>(sets.size());
  // The rows counted here are not filled in. They make the subsets of an added set land after
  // them.
  m.numss = numss;
}

// Sets 3 and 7 share "agr" and "ser" but list them in opposite order, so the order of a result
// tells which operand came first.
std::vector<SetDef> seven_sets() {
  return {{"A", {"a"}},
          {"B", {"b"}},
          {"COM", {"agr", "mfg", "ser", "tra"}},
          {"D", {"d"}},
          {"E", {"e"}},
          {"F", {"f"}},
          {"IND", {"ser", "ele", "agr"}}};
}

// Evaluates the set through `mgstexp` and copies the names off the element stack. `start` is a
// 1-based place there, hence the - 1 in the index.
std::vector<std::string> elements_of(std::int32_t setno) {
  bool doneok = false;
  std::string et(20, ' '), e(70, ' ');
  std::int32_t size = -1, start = 0;
  mgstexp("mg", setno, 0, true, false, 0, MqStatementContext{}, doneok, et, size, start, e);
  EXPECT_TRUE(doneok);
  std::vector<std::string> out;
  for (std::int32_t k = 0; k < size; ++k)
    out.emplace_back(tf_trim(mgbas1().setexpeltstack[static_cast<std::size_t>(start + k - 1)]));
  return out;
}

// Checks a whole subset row: `small` is the added set and `big` is the operand it lies in.
void expect_subset(std::int32_t ssno, std::int32_t small, std::int32_t big) {
  const Mqmgcom1& m = mqmgcom1();
  const auto i = static_cast<std::size_t>(ssno - 1);
  EXPECT_EQ(m.sstp[i], 'e') << ssno;
  EXPECT_EQ(m.ssltsn[i], small) << ssno;
  EXPECT_EQ(m.ssbgsn[i], big) << ssno;
  EXPECT_EQ(m.ssenhd[i], "    ") << ssno;
  EXPECT_EQ(m.ssenfn[i], 0) << ssno;
}

TEST(IntersectionSets, AddedSetEvaluatesToTheCommonElements) {
  // Room for exactly one more set, and for 4 subset rows with 1 in use: the first addition fits
  // everywhere, the second does not.
  load(seven_sets(), 8, 4, 1, 20);
  std::string e(70, ' ');
  mqaddsetint(3, 7, e);
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(m.numst, 8);
  EXPECT_EQ(m.stnam[7], "S3INTS7     ");
  EXPECT_EQ(std::string(tf_trim(m.stlb[7])), "Intersection of set 3 \"COM\" and set 7 \"IND\"");
  EXPECT_EQ(m.stnamedby[7], 's');
  EXPECT_EQ(m.sttp[7], 'n');
  EXPECT_EQ(m.stszst[7], 'e');
  EXPECT_EQ(m.stelst[7], 'E');
  EXPECT_EQ(m.stiscn[7], -150);
  EXPECT_EQ(m.stiecn[7], -150);
  EXPECT_EQ(m.stszcn[7], 0);
  EXPECT_EQ(mgbas1().ntermssetexp[7], 3);
  EXPECT_EQ(mgbas1().numsetsingleton[7], 0);
  // The operator code stands between the two set numbers, in the order in which the operands were
  // given.
  EXPECT_EQ(std::vector<std::int32_t>(mgbas1().setexparray.begin(), mgbas1().setexparray.begin() + 3),
            (std::vector<std::int32_t>{3, -4, 7}));
  ASSERT_EQ(m.numss, 3);
  // Row 1 was already in use, so the new subsets are rows 2 and 3, one for each operand.
  expect_subset(2, 8, 3);
  expect_subset(3, 8, 7);
  EXPECT_EQ(elements_of(8), (std::vector<std::string>{"agr", "ser"}));

  bool found = false;
  std::int32_t at = -1;
  mqfindsetint(3, 7, found, at, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(at, 8);
  // `at` still holds 8 from the search before, so the 0 expected below shows that a failed search
  // clears it.
  mqfindsetint(7, 3, found, at, e);
  EXPECT_FALSE(found);
  EXPECT_EQ(at, 0);

  // The other order: the set, subset and expression tables all grow.
  mqaddsetint(7, 3, e);
  ASSERT_EQ(m.numst, 9);
  // 2 * 8 + 1 = 17 sets. The subset table had 3 of its 4 rows in use, one short of the two needed,
  // and grew to 2 * 4 + 1 = 9.
  EXPECT_EQ(m.mmnst, 17);
  EXPECT_EQ(m.mmnss, 9);
  // An old name, the first expression and an old subset row are checked again, since growth must
  // carry earlier contents over.
  EXPECT_EQ(m.stnam[2], "COM         ");
  EXPECT_EQ(m.stnam[8], "S7INTS3     ");
  EXPECT_EQ(std::vector<std::int32_t>(mgbas1().setexparray.begin(), mgbas1().setexparray.begin() + 6),
            (std::vector<std::int32_t>{3, -4, 7, 7, -4, 3}));
  ASSERT_EQ(m.numss, 5);
  expect_subset(2, 8, 3);
  expect_subset(4, 9, 7);
  expect_subset(5, 9, 3);
  EXPECT_EQ(elements_of(9), (std::vector<std::string>{"ser", "agr"}));
  // The first intersection must still evaluate as before, although its terms now sit in a larger
  // array beside those of the second.
  EXPECT_EQ(elements_of(8), (std::vector<std::string>{"agr", "ser"}));
  mqfindsetint(7, 3, found, at, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(at, 9);
}

TEST(IntersectionSets, TakenNamesGiveSystemNames) {
  std::vector<SetDef> sets = seven_sets();
  // Lower case on purpose: the name wanted is "S3INTS7", and the comparison ignores case, so it
  // counts as taken.
  sets[1].name = "s3ints7";
  load(sets, 10, 3, 0, 10);
  std::string e(70, ' ');
  mqaddsetint(3, 7, e);
  EXPECT_EQ(mqmgcom1().stnam[7], "SYS1        ");
  EXPECT_EQ(std::string(tf_trim(mqmgcom1().stlb[7])), "Intersection of set 3 \"COM\" and set 7 \"IND\"");
  EXPECT_EQ(elements_of(8), (std::vector<std::string>{"agr", "ser"}));
  // The name of the first addition is now taken as well.
  mqmgcom1().stnam[0] = tf_fit("S3INTS7", 12);
  // The pair's own name is taken and "SYS1" belongs to set 8, so the next free name is "SYS2".
  // Adding the same pair twice gives two sets: `mqaddsetint` does not look for an existing one.
  mqaddsetint(3, 7, e);
  EXPECT_EQ(mqmgcom1().stnam[8], "SYS2        ");

  const std::vector<std::string> names = {"sys1        ", "SYS2        ", "x           ", "SYS3        "};
  std::string name(12, '#');
  // With a count of 3 the fourth name is not looked at, so "SYS3" is free; with a count of 4 it is
  // taken and "SYS4" follows. The lower-case "sys1" counts as taken in both.
  mqfindsyssetname(4, 3, names, name, e);
  EXPECT_EQ(name, "SYS3        ");
  mqfindsyssetname(4, 4, names, name, e);
  EXPECT_EQ(name, "SYS4        ");
  // The full name would have 17 characters; the first 12 remain.
  EXPECT_EQ(intersection_set_name(123456, 654321), "S123456INTS6");
}

TEST(IntersectionSets, BlankSetNamesInTheLabel) {
  std::vector<SetDef> sets = seven_sets();
  sets[2].name = "";
  load(sets, 10, 3, 0, 10);
  std::string e(70, ' ');
  mqaddsetint(3, 7, e);
  // The blank name keeps one blank between its quotes, so the label still reads as two named sets.
  EXPECT_EQ(std::string(tf_trim(mqmgcom1().stlb[7])), "Intersection of set 3 \" \" and set 7 \"IND\"");
}

TEST(IntersectionSets, TermCountsWithoutRoomStop) {
  // The set table has room for 10 but the term counts for 7, so set 8 passes the first test and
  // fails the second.
  load(seven_sets(), 10, 3, 0, 7);
  std::string e(70, ' ');
  HAR_EXPECT_STOP(mqaddsetint(3, 7, e), 4, "NUMST=8, DimNTermsSetExp=7");
  HAR_EXPECT_STOP(mqaddsetint(3, 7, e), 4, "E-DimNTermsSetExp is too small");
}

TEST(IntersectionSets, NeededMappingsAreRecordedOnce) {
  load(seven_sets(), 8, 2, 0, 8);
  std::string e(70, ' ');
  // Room for one mapping: the second distinct one makes the table grow to 2 * 1 + 1 = 3, which
  // also holds the third.
  mgallmf("p", 1, e);
  Mqmgcom1& m = mqmgcom1();
  mqaddmf("m", 3, 7, e);
  // Same code after trimming, so no second row. Another code or the reverse direction does get its
  // own row, as the next two calls show.
  mqaddmf("m  ", 3, 7, e);
  EXPECT_EQ(m.nummf, 1);
  mqaddmf("d", 3, 7, e);
  mqaddmf("m", 7, 3, e);
  ASSERT_EQ(m.nummf, 3);
  EXPECT_EQ(m.mmnmf, 3);
  EXPECT_EQ((std::vector<std::int32_t>{m.mfdomain[0], m.mfdomain[1], m.mfdomain[2]}),
            (std::vector<std::int32_t>{3, 3, 7}));
  EXPECT_EQ((std::vector<std::int32_t>{m.mfcodomain[0], m.mfcodomain[1], m.mfcodomain[2]}),
            (std::vector<std::int32_t>{7, 7, 3}));
  EXPECT_EQ(std::string(m.mfneededformgordx.begin(), m.mfneededformgordx.begin() + 3), "mdm");
  HAR_EXPECT_STOP(mqaddmf("x", 1, 2, e), 4, "E-Unexpected NeededFor: x");
  // Both letters are valid by themselves, but a code must be a single letter.
  HAR_EXPECT_STOP(mqaddmf("md", 1, 2, e), 4, "E-Unexpected NeededFor: md");
}

// Holds the text and its reported length together, so that one comparison checks both.
struct Code {
  std::string text;
  std::int32_t len = -1;
  bool operator==(const Code&) const = default;
};
// Lets a failed comparison show the text in brackets, which makes trailing blanks visible. It must
// stay in the namespace of `Code` for the test library to find it.
std::ostream& operator<<(std::ostream& o, const Code& c) { return o << "[" << c.text << "] " << c.len; }

Code code(std::string_view kind, std::int32_t n) {
  // Filled with "#", so the blanks expected after a short name prove that the whole field was
  // assigned.
  std::string out(12, '#'), e(70, ' ');
  std::int32_t len = -1;
  mqcdcuvn(kind, n, out, len, e);
  return {out, len};
}

TEST(IntersectionSets, CodeNames) {
  testing_child::start_run_state();
  reset_mqmgcom1();
  reset_table_lists();
  Mqmgcom1& m = mqmgcom1();
  m.numcs = 12;
  m.numvc = 12;
  m.cstp.assign(12, 'r');
  // Slot 2 is coefficient 3, the one integer among the twelve.
  m.cstp[2] = 'i';
  EXPECT_EQ(code("vc", 12), (Code{"V00012      ", 6}));
  EXPECT_EQ(code("cs", 12), (Code{"C00012      ", 6}));
  // The integer coefficient is accepted here because no "DBL" is asked for; the same number is
  // refused below once the flag is on.
  EXPECT_EQ(code("uc", 3), (Code{"U00003      ", 6}));
  table_lists().doubleprechere = true;
  EXPECT_EQ(code("cs", 12), (Code{"C00012DBL   ", 9}));
  EXPECT_EQ(code("vc", 1), (Code{"V00001DBL   ", 9}));
  HAR_EXPECT_STOP(code("cs", 3), 4, "E-Cannot make double precision Coef name for int coef");
  table_lists().doubleprechere = false;
  HAR_EXPECT_STOP(code("xx", 1), 4, "E-Unexpected CSVCTP: xx");
  // One past `numcs`, and below it zero for a variable: the two ends just outside the range 1 to
  // 12.
  HAR_EXPECT_STOP(code("cs", 13), 4, "E-Unexpected CSVCNO for coef");
  HAR_EXPECT_STOP(code("vc", 0), 4, "E-Unexpected CSVCNO for coef");
}

}  // namespace
}  // namespace hv
