// Tests of the SET statement on model tables of a few sets and
// coefficients: the subsets that expressions imply and their records on
// the EXS file, complements of sets read during the run, ranked sets,
// intertemporal lists with a coefficient, size coefficients and the tables
// that a failed statement leaves as they were.
#include "extra/set_statement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/set_tables_test_support.h"

namespace hv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs SET statements against a small model and compares the set rows, implied subsets, element
// names and messages with expected values. The model starts with six sets and one subset, so a new
// set takes number 7 and its first implied subset row 2. parse handles a single statement, and the
// repeated expectation of number 7 needs each call to begin from the same tables. check takes a
// list of statements that build on one another and returns the output text.
class SetStatement : public extratest::SetTables {};
using extratest::at;
using extratest::exs;

TEST_F(SetStatement, ExpressionsImplyTheirSubsetsAndRecordThemAfterTheSet) {
  const std::string out = check({"xset S1 = A + B + C ;", "xset S2 = K INTERSECT U ;", "xset S3 = (A + C) - C ;",
                                 "xsubset U is subset of K ;", "xset S4 = K - U ;"});
  EXPECT_THAT(out, Not(HasSubstr("error")));
  const Mqmgcom1& m = mqmgcom1();
  // Six model sets and the four new ones, so S1 to S4 are sets 7 to 10.
  ASSERT_EQ(m.numst, 10);
  // S1 holds A, B and C; S2 lies in K and in U; S3 implies nothing; S4 lies in K.
  const std::vector<std::pair<std::int32_t, std::int32_t>> pairs = {{kR, kK}, {kA, 7}, {kB, 7}, {kC, 7},
                                                                    {8, kK},  {8, kU}, {kU, kK}, {10, kK}};
  // One subset of the model, three from S1, two from S2, the one declared by the xsubset statement
  // and one from S4.
  ASSERT_EQ(m.numss, 8);
  for (std::int32_t k = 1; k <= 8; ++k) {
    EXPECT_EQ(m.ssltsn[at(k)], pairs[at(k)].first) << k;
    EXPECT_EQ(m.ssbgsn[at(k)], pairs[at(k)].second) << k;
  }
  // Each set record is followed at once by the records of the subsets it implies, all in one
  // running number: 4 sets and 7 subsets make 11. The subset that the model had from the start
  // gets no record.
  EXPECT_EQ(exs_bytes(), exs("st", 1) + exs("ss", 2) + exs("ss", 3) + exs("ss", 4) + exs("st", 5) + exs("ss", 6) +
                             exs("ss", 7) + exs("st", 8) + exs("ss", 9) + exs("st", 10) + exs("ss", 11) +
                             exs("dn", 0));
  const std::vector<std::string> kinds(m.igtp.begin(), m.igtp.begin() + 11);
  EXPECT_EQ(kinds, (std::vector<std::string>{"st", "ss", "ss", "ss", "st", "ss", "ss", "st", "ss", "st", "ss"}));
  // Entry 6 is the first subset of S2. Its table row is 5, because row 1 belongs to the model and
  // rows 2 to 4 to S1.
  EXPECT_EQ(m.igtbn[at(6)], 5);
  // The last entry is the subset from S4, in the last subset row.
  EXPECT_EQ(m.igtbn[at(11)], 8);
  // Fixed sets: the elements are known now.
  EXPECT_EQ(elements(7), (std::vector<std::string>{"a1", "a2", "b1", "b2", "c1"}));
  // k2 is the one element that K and U share, which is also why K - U below leaves k1 and k3.
  EXPECT_EQ(elements(8), (std::vector<std::string>{"k2"}));
  EXPECT_EQ(elements(9), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(elements(10), (std::vector<std::string>{"k1", "k3"}));
  EXPECT_EQ(m.stiscn[at(7)], -150);
  EXPECT_EQ(m.stelst[at(7)], 'f');
  EXPECT_EQ(m.sstp[at(2)], 'e');
}

TEST_F(SetStatement, ComplementsLieInTheirFirstOperandOnlyWhenItIsASet) {
  struct Case {
    const char* text;
    std::int32_t big;  // 0: no subset
    std::vector<std::string> elements;
  };
  const Case cases[] = {
      {"S = (K - U) \\ A ;", kK, {"k1", "k3"}},
      {"S = K \\ (A + U) ;", kK, {"k1", "k3"}},
      {"S = \"a1\" \\ B \\ C ;", 0, {"a1"}},
      {"S = \"x\" \\ \"y\" \\ \"z\" ;", 0, {"x"}},
      {"S = (\"x\" \\ \"y\") \\ \"z\" ;", 0, {"x"}},
      {"S = (A + C) - C ;", 0, {"a1", "a2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = parse(c.text);
    EXPECT_EQ(p.info, "");
    ASSERT_EQ(p.tbn, 7);
    EXPECT_EQ(elements(7), c.elements);
    const Mqmgcom1& m = mqmgcom1();
    // The model's own subset is always counted, so 1 means that nothing was added.
    EXPECT_EQ(m.numss, c.big == 0 ? 1 : 2);
    if (c.big != 0) {
      EXPECT_EQ(m.ssltsn[at(2)], 7);
      EXPECT_EQ(m.ssbgsn[at(2)], c.big);
    }
  }
}

TEST_F(SetStatement, AComplementOfASetReadDuringTheRunIsLeftToTheRun) {
  // R is recorded as a subset of K in the model, which makes the difference acceptable, but its
  // elements are not known yet. The result is therefore the pair of operand numbers with a mark,
  // not a list of elements.
  const Parsed p = parse("S = K - R ;");
  EXPECT_EQ(p.info, "");
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(p.tbn, 7);
  EXPECT_EQ(p.out.stp, 'C');
  EXPECT_EQ(p.out.iscn, -100);
  EXPECT_EQ(p.out.iecn, -100);
  EXPECT_EQ(p.out.isin, kK);
  EXPECT_EQ(p.out.iein, kR);
  // The elements stay unknown, yet the subset relation to K can be recorded already.
  EXPECT_EQ(m.stelst[at(7)], 'u');
  ASSERT_EQ(m.numss, 2);
  EXPECT_EQ(m.ssltsn[at(2)], 7);
  EXPECT_EQ(m.ssbgsn[at(2)], kK);
  // Read during the run but not known to lie in the first set.
  const Parsed q = parse("S = A - R ;");
  EXPECT_EQ(q.tbn, 0);
  EXPECT_THAT(q.info, HasSubstr("Set 'R' is not a subset of set 'A'."));
}

TEST_F(SetStatement, RankedSets) {
  const Parsed p = parse("S = K RANKED DOWN BY V ;");
  EXPECT_EQ(p.info, "");
  ASSERT_EQ(p.tbn, 7);
  // For a ranked set the stem field carries the direction, padded to its 6 characters, and the
  // integer fields carry the number of the set and of the ranking coefficient.
  EXPECT_EQ(p.out.istm, "d     ");
  EXPECT_EQ(p.out.iein, kV);
  EXPECT_EQ(p.out.isin, kK);
  EXPECT_EQ(p.out.iscn, -210);
  EXPECT_EQ(p.out.szst, 'f');
  const Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(m.stelst[at(7)], 'R');
  // Ranking only reorders K, so the size is the 3 elements of K.
  EXPECT_EQ(m.stszub[at(7)], 3);
  ASSERT_EQ(m.numss, 2);
  EXPECT_EQ(m.ssltsn[at(2)], 7);
  EXPECT_EQ(m.ssbgsn[at(2)], kK);
  // The same words in small letters must be recognised too.
  EXPECT_EQ(parse("S = K ranked up by V ;").out.istm, "u     ");
  const std::pair<const char*, const char*> refused[] = {
      {"S = K RANKED DOWN BY W ;", "The argument of this Coefficient does not range over the set \"K\"."},
      {"S = K RANKED DOWN BY T ;", "This Coefficient \"T\" is not a REAL Coefficient so is not allowed here."},
      {"S = K RANKED DOWN BY NOSUCH ;", "Unknown coefficient or variable."},
      {"S = R RANKED UP BY V ;", "But the earlier set \"R\" has unknown elements."},
      {"S = K RANKED SIDEWAYS BY V ;", "Expecting \"UP\" or \"DOWN\" as part of Set Ranked statement."},
  };
  for (const auto& [text, message] : refused) {
    SCOPED_TRACE(text);
    const Parsed q = parse(text);
    EXPECT_EQ(q.tbn, 0);
    EXPECT_THAT(q.info, HasSubstr(message));
    // Just the model's subset may remain; a refused ranking must not leave its implied subset
    // behind.
    EXPECT_EQ(mqmgcom1().numss, 1);
  }
}

// The syntax message of each state of the forms after "=", the whole of
// what the information file gets: only BY, checked as an expected word, has
// a leading blank.
TEST_F(SetStatement, SyntaxMessagesOfExpressionsProductsAndRankings) {
  const std::pair<const char*, const char*> cases[] = {
      {"S = , ;", "Expecting first set name as part of set complement statement."},
      {"S = K , ;", "Expecting \"x\", \"ranked\" or \";\"  in set product/ranked/equality."},
      {"S = K x , ;", "Expecting second set name as part of set product statement."},
      {"S = K RANKED SIDEWAYS BY V ;", "Expecting \"UP\" or \"DOWN\" as part of Set Ranked statement."},
      {"S = K RANKED UP WITH V ;", " Expecting 'BY'."},
      {"S = K RANKED UP BY , ;", "Expecting Coefficient or Variable name as part of Set Ranked statement."},
      {"S = ( , ;", "Expecting set name or element or ( as part of set expression."},
      {"S = K + A , ;", "Expecting set operator or ) as part of set expression."},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    const Parsed p = parse(text);
    EXPECT_EQ(p.tbn, 0);
    // Compares the whole text, so a second message after the first one would fail the case.
    EXPECT_EQ(p.info, std::string(message) + "\n");
  }
}

TEST_F(SetStatement, IntertemporalListsWithACoefficient) {
  struct Case {
    const char* text;
    const char* message;  // empty: accepted
    char szst;
    std::int32_t size;
  };
  // T cancels in p[T] - p[T+3], which gives 3 - 0 + 1 = 4 elements with or without a stated size.
  // From p[0] to p[T] the count depends on T, so a fixed size is refused, while a maximum of 9 is
  // kept with status 'i'.
  const Case cases[] = {
      {"(intertemporal) P size 4 (p[T] - p[T+3]) ;", "", 'f', 4},
      {"(intertemporal) P (p[T] - p[T+3]) ;", "", 'f', 4},
      {"(intertemporal) P size 5 (p[T] - p[T+3]) ;", "Number of elements 4 does not agree with set size 5 specified.",
       ' ', 0},
      {"(intertemporal) P maximum size 9 (p[0] - p[T]) ;", "", 'i', 9},
      {"(intertemporal) P size 4 (p[0] - p[T]) ;", "Set size fixed but not a fixed number of elements.", ' ', 0},
      {"(intertemporal) P (p[0] - p[ARGT]) ;", "Set size coefficients must have no arguments.", ' ', 0},
      {"(intertemporal) P (p[0] - p[OUTM]) ;", "Coefficient 'OUTM' cannot be used in the definition of", ' ', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = parse(c.text);
    const Mqmgcom1& m = mqmgcom1();
    if (*c.message != '\0') {
      EXPECT_EQ(p.tbn, 0);
      EXPECT_THAT(p.info, HasSubstr(c.message));
      // Refused statements leave no set to look at, so the status and size columns are not
      // compared for them.
      continue;
    }
    EXPECT_EQ(p.info, "");
    ASSERT_EQ(p.tbn, 7);
    EXPECT_EQ(p.out.szst, c.szst);
    EXPECT_EQ(m.stszub[at(7)], c.size);
    EXPECT_EQ(m.stelst[at(7)], 'i');
    EXPECT_EQ(p.out.istm, "p     ");
  }
  // Without a written integer the start has integer part 0, and both ends name the same
  // coefficient. That equality is what makes the set fixed.
  const Parsed p = parse("(intertemporal) P (p[T] - p[T+3]) ;");
  EXPECT_EQ(p.out.iscn, kT);
  EXPECT_EQ(p.out.isin, 0);
  EXPECT_EQ(p.out.iecn, kT);
  EXPECT_EQ(p.out.iein, 3);
}

TEST_F(SetStatement, SizeCoefficientsNeedTheirValues) {
  // Some values: a warning, and the set is kept.
  std::string out = check({"xset S size SOME ;"});
  EXPECT_THAT(out, HasSubstr("Coefficient 'SOME' used in \"extra\" statement to define set 'S'."));
  EXPECT_THAT(out, HasSubstr("%%WARNING Only some values have been assigned to this coefficient."));
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(m.numst, 7);
  EXPECT_EQ(m.stszcn[at(7)], kSome);
  // Status 'c' says that the size comes from the coefficient, whose number is kept beside it.
  EXPECT_EQ(m.stszst[at(7)], 'c');
  EXPECT_EQ(m.ncsrig[at(1)], 1);
  // tcsrig is the last used entry, so this checks that the size coefficient was the latest one
  // noted.
  EXPECT_EQ(m.csrig[at(m.tcsrig)], kSome);
}

TEST_F(SetStatement, SizeCoefficientsWithoutValuesStopTheCheck) {
  // The two fail for different reasons: NONE has no values assigned, while OUTM is turned down by
  // the memory check in finish.
  for (const char* c : {"NONE", "OUTM"}) {
    SCOPED_TRACE(c);
    const std::string cmf = std::string("xset S size ") + c + " ;";
    // The check ends the process with status 1, so it has to run in a child. The coefficient name
    // also labels the captured output, which keeps the two rounds apart.
    HV_EXPECT_EXIT_CAPTURED(check_uncaptured({cmf}), 1, c);
    const std::string out = testing_child::read_captured(c).out;
    EXPECT_THAT(out, HasSubstr("E-Errors found in \"extra\" statements on Command file"));
    if (std::string(c) == "NONE") {
      EXPECT_THAT(out, HasSubstr("%% Semantic problem. No values have been assigned to this coefficient."));
    } else {
      // The line mark inside the message comes out as a line break, and the continuation is
      // indented by one blank more than the two in the message text.
      EXPECT_THAT(out, HasSubstr("Coefficient 'OUTM' cannot be used in the definition of\n   an \"extra\" set since "
                                 "it is not in memory."));
    }
  }
}

TEST_F(SetStatement, AFailedStatementLeavesTheCounts) {
  // The failures come at different stages. Some are found only after element names were written:
  // (a1, a2, A1) repeats a name in another case, and (c1 - c3, c2) repeats one that the range
  // generated.
  const char* const texts[] = {
      "S = A + B + NOSUCH ;",    "S = A INTERSECT R ;",      "S = K - U - B - NOSUCH ;", "S = (A + B ;",
      "S = A x NOSUCH ;",        "S (a1, a2, A1) ;",         "S (c1 - c3, c2) ;",       "A (x1) ;",
      "S = K RANKED DOWN BY W ;", "S = A - U ;",             "(intertemporal) S = p ;",
  };
  const Mqmgcom1& m = mqmgcom1();
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    // Taken before each statement, since names written by a failed list must not move the start of
    // the free element records.
    const std::int32_t tpstel = dxinc1().tpstel;
    const Parsed p = parse(t);
    EXPECT_EQ(p.tbn, 0);
    EXPECT_NE(p.info, "");
    EXPECT_EQ(m.numst, 6);
    EXPECT_EQ(m.numss, 1);
    // No entry may be noted for a failed statement either. Together with the set and subset counts
    // this is what mqsst itself verifies before it returns.
    EXPECT_EQ(m.numig, 0);
    EXPECT_EQ(dxinc1().tpstel, tpstel);
  }
}

}  // namespace
}  // namespace hv
