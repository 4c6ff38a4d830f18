// Tests of the SUBSET statement on model tables of a few sets: subsets by
// elements and by numbers, the checks of the two sets against each other
// (elements, intertemporal gaps and stems, kinds) and the relation that
// earlier subsets imply.
#include "extra/subset_statement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/set_tables_test_support.h"

namespace hv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using extratest::at;

// Besides the sets of the shared tables: AU (A1, in capitals), the
// intertemporal sets of fixed elements TB (t0 .. t3) and TS (t0, t2, t3,
// t1), and the intertemporal-element sets IP p[0] - p[5], IQ P[1] - P[3],
// IR q[1] - q[3] and IM p[-1] - p[5].
class SubsetStatement : public extratest::SetTables {
 protected:
  // The numbers continue after the sets of the shared tables, so this order must match the order
  // of the calls in SetUp: AU is 7, TB 8, TS 9, and IP to IM are 10 to 13.
  enum : std::int32_t { kAu = 7, kTb, kTs, kIp, kIq, kIr, kIm };
  void SetUp() override {
    SetTables::SetUp();
    fixed_set("AU", {"A1"});
    fixed_set("TB", {"t0", "t1", "t2", "t3"});
    fixed_set("TS", {"t0", "t2", "t3", "t1"});
    Mqmgcom1& m = mqmgcom1();
    // Only the kind changes here. The element names given to fixed_set stay, which sets these two
    // apart from the sets that time_set makes from a stem and a range.
    m.sttp[at(kTb)] = m.sttp[at(kTs)] = 'i';
    time_set("IP", "p", 0, 5);
    time_set("IQ", "P", 1, 3);
    time_set("IR", "q", 1, 3);
    time_set("IM", "p", -1, 5);
  }
  // Adds an empty set through fixed_set, takes its number from NUMST, and turns that entry into an
  // intertemporal set whose elements are the stem with each number from `first` to `last`, both
  // included. IQ, made from P, 1 and 3, stands for P[1], P[2] and P[3].
  void time_set(const std::string& name, const std::string& stem, std::int32_t first, std::int32_t last) {
    fixed_set(name, {});
    Mqmgcom1& m = mqmgcom1();
    const std::int32_t s = m.numst;
    m.sttp[at(s)] = 'i';
    m.stelst[at(s)] = 'i';
    m.stistm[at(s)] = tf_fit(stem, 6);
    m.stiscn[at(s)] = m.stiecn[at(s)] = 0;
    m.stisin[at(s)] = first;
    m.stiein[at(s)] = last;
  }
};

TEST_F(SubsetStatement, AcceptedSubsets) {
  struct Case {
    const char* text;
    char sstp;
    std::int32_t small, big;
    std::int32_t enfn;
    const char* enhd;
  };
  // Letter case must not matter: element A1 of AU is found as a1 in A, and stem P of IQ agrees
  // with stem p of IP. IQ then fits because 1 to 3 lies within 0 to 5.
  const Case cases[] = {
      {"U is subset of K ;", 'e', kU, kK, 0, "    "},
      {"(BY_ELEMENTS) au IS SUBSET OF a ;", 'e', kAu, kA, 0, "    "},
      {"(by_numbers) R is subset of A read element numbers from file IN header \"NUMS\" ;", 'n', kR, kA, 1, "NUMS"},
      {"IQ is subset of IP ;", 'e', kIq, kIp, 0, "    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Back to one subset before each case, so that the new one must land in entry 2. Without this
    // the second case would add entry 3.
    mqmgcom1().numss = 1;
    const SubsetParsed p = parse_subset(c.text);
    EXPECT_EQ(p.info, "");
    // Entry 2 is read below, so a refused statement ends the whole test here and the later cases
    // do not run.
    ASSERT_EQ(p.tbn, 2);
    const Mqmgcom1& m = mqmgcom1();
    EXPECT_EQ(m.numss, 2);
    EXPECT_EQ(m.ssltsn[at(2)], c.small);
    EXPECT_EQ(m.ssbgsn[at(2)], c.big);
    EXPECT_EQ(p.out.sstp, c.sstp);
    EXPECT_EQ(p.out.enfn, c.enfn);
    EXPECT_EQ(p.out.enhd, c.enhd);
  }
}

TEST_F(SubsetStatement, RefusedSubsets) {
  struct Case {
    const char* text;
    // Each string must occur somewhere in the report, and other messages may stand beside it. An
    // empty list checks nothing, so such a case rests on `terminal`.
    std::vector<std::string> info;
    const char* terminal;  // a line on the terminal only
  };
  // In the range cases IM begins at -1, before the 0 of IP, and IP ends at 5, after the 3 of IQ.
  const Case cases[] = {
      {"A is subset of K ;",
       {"Element \"a1\" of the first set \"A\" is not in this set \"K\".",
        "Element \"a2\" of the first set \"A\" is not in this set \"K\"."},
       ""},
      {"(by_numbers) U is subset of A read element numbers from file IN header \"NUMS\" ;",
       {"Cannot be 'BY_NUMBERS' as both sets have elements specified.",
        "Element \"k2\" of the first set \"U\" is not in this set \"A\"."},
       ""},
      {"R is subset of K ;", {"Cannot be a subset (BY_ELEMENTS) as no elements of it have been specified."}, ""},
      {"(by_numbers) R is subset of K ;", {"Expecting 'READ'."}, ""},
      {"(by_elements) U is subset of K read element numbers ;", {"Expecting ';'."}, ""},
      {"(by_elements) (by_numbers) U is subset of K ;", {"Expecting name of the small set."}, ""},
      {"(by_numbers) R is subset of K read element numbers from terminal ;",
       {"Header Array file required here.", "Expecting 'FILE' or 'TERMINAL'."}, ""},
      {"(by_numbers) R is subset of K read element numbers from file TXT header \"NUMS\" ;",
       {"Header Array file expected."}, ""},
      {"(by_numbers) R is subset of K read element numbers from file IN ;",
       {"Header not specified but file is Header Array file."}, ""},
      {"(by_numbers) TB is subset of K read element numbers from file IN header \"N\" ;",
       {"Intertemporal sets are not allowed in SUBSET (BY_NUMBERS)."}, ""},
      {"TS is subset of TB ;", {"This intertemporal set \"TS\" has a gap in its elements."}, ""},
      {"IR is subset of IP ;", {"The sets have different intertemporal elements stems."}, ""},
      {"IM is subset of IP ;", {}, " The first element of 'IM' is not in 'IP'."},
      {"IP is subset of IQ ;", {}, " The last element of 'IP' is not in 'IQ'."},
      {"IP is subset of K ;",
       {"Sets 'IP' and 'K' are of different types; one is\n  intertemporal, the other is not.",
        "Set IP has intertemporal elements and set K does not have intertemporal elements."},
       " When using intertemporal sets in a subset statement both sets must be declared"},
      {"TB is subset of IP ;",
       {"Set TB does not have intertemporal elements and set IP has intertemporal elements. This is not allowed in "
        "a subset statement."},
       ""},
      {"U is subset of NOSUCH ;", {"Unknown set."}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SubsetParsed p = parse_subset(c.text);
    EXPECT_EQ(p.tbn, 0);
    // NUMSS is not reset between these cases. Each must leave it at 1, so a refused statement that
    // was counted would fail here.
    EXPECT_EQ(mqmgcom1().numss, 1);
    for (const std::string& msg : c.info) EXPECT_THAT(p.info, HasSubstr(msg));
    if (*c.terminal != '\0') {
      EXPECT_THAT(p.terminal, HasSubstr(c.terminal));
      EXPECT_THAT(p.info, Not(HasSubstr(c.terminal)));
    }
  }
  // One message for each break of an intertemporal set's order.
  const std::string gaps = parse_subset("TS is subset of TB ;").info;
  // TS runs t0, t2, t3, t1, which are places 0, 2, 3, 1 in TB. The steps 0 to 2 and 3 to 1 are
  // breaks, 2 to 3 is not. A first and a last match at different positions prove at least two
  // messages.
  EXPECT_NE(gaps.find("has a gap"), gaps.rfind("has a gap"));
}

TEST_F(SubsetStatement, ARelationThatEarlierSubsetsImplyIsStillAdded) {
  Mqmgcom1& m = mqmgcom1();
  // R lies in K, K in C: R in C follows.
  m.ssltsn[at(2)] = kK;
  m.ssbgsn[at(2)] = kC;
  m.ssvodurar[at(2)] = 'n';
  // The entry is counted by hand because it did not come through the parser. The two statements
  // below must then get entries 3 and 4.
  m.numss = 2;
  for (const char* text : {"(by_numbers) R is subset of C read element numbers from file IN header \"N\" ;",
                           "K is subset of K ;"}) {
    SCOPED_TRACE(text);
    const std::int32_t before = m.numss;
    const SubsetParsed p = parse_subset(text);
    EXPECT_EQ(p.tbn, before + 1);
    // The set names are left out of the expected text because the two statements name different
    // sets.
    EXPECT_THAT(p.info, HasSubstr("' as a SUBSET of '"));
    EXPECT_THAT(p.info, HasSubstr("'.\n%% Information only. \n    This subset relation is a consequence of "
                                  "earlier subset declarations."));
  }
}

}  // namespace
}  // namespace hv
