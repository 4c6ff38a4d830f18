// Tests of the small services of WRITE and DISPLAY arguments: the IN test
// of a token stretch, the index token records and the intertemporal and
// subset checks of an index's set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "extra/extra_test_support.h"
#include "extra/index_checks.h"
#include "extra/statement_reader.h"
#include "extra/write_display.h"
#include "model/engine_counts.h"
#include "model/io_tables.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/token_cells.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

// Turns a number counted from 1, as the model tables use, into a vector index; 0 is no valid
// number and would wrap to a huge index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Writes the tokens one after another into a cell array.
std::vector<std::string> stream(const std::vector<std::pair<std::string, std::string>>& ops) {
  // Twenty blank cells of 4 characters are the room given to mqttk1 below, so the tokens of one
  // stream must fit in 20 cells.
  std::vector<std::string> cells(20, std::string(4, ' '));
  std::string e(70, ' ');
  std::int32_t pos = 1;
  for (const auto& [tktp, text] : ops) {
    std::int32_t nrec = 0;
    // Only an "in" token carries a number, here 3; the others pass 0. The call reports in `nrec`
    // how many cells the token took, which moves `pos` to the next free cell.
    mqttk1(0, 20, "MMREC", std::span<std::string>(cells), pos, tktp, tktp == "in" ? 3 : 0, text, nrec, e);
    pos += nrec;
  }
  // `pos` is one past the last cell used, so cutting here makes the vector's size the token
  // stretch's true length; the test passes that size as `n`.
  cells.resize(static_cast<std::size_t>(pos - 1));
  return cells;
}

// The expectations count on one cell per token: ALL in 1, the index token in 2, the operator IN in
// 3 and SUM in 4. The index token's type is spelled "in" but must not be taken for the operator,
// so cells 1 to 2 answer false and cells 1 to 4 true.
TEST(IndexTokens, InTestReadsTheWholeStretchFromItsFirstToken) {
  testing_child::start_run_state();
  std::string e(70, ' ');
  const std::vector<std::string> cells = stream({{"op", "ALL"}, {"in", " "}, {"op", "IN"}, {"op", "SUM"}});
  const auto n = static_cast<std::int32_t>(cells.size());
  bool answer = false;
  mqrwis(n, cells, 1, n, answer, e);
  EXPECT_TRUE(answer);
  mqrwis(n, cells, 1, 2, answer, e);
  EXPECT_FALSE(answer);
  // One cell: the first token is read however short the stretch.
  mqrwis(n, cells, 3, 3, answer, e);
  EXPECT_TRUE(answer);
  mqrwis(n, cells, 4, 4, answer, e);
  EXPECT_FALSE(answer);
  // A stretch that ends before it begins is a caller's mistake and not a false answer: it stops
  // the run with status 4, the status of an internal error.
  HV_EXPECT_EXIT_CAPTURED(mqrwis(n, cells, 3, 2, answer, e), 4, "bounds");
  EXPECT_THAT(testing_child::read_captured("bounds").out, HasSubstr("E-Unexpected BCE,ECO pos"));
}

// The four calls fill cells 1 to 6: one cell for each index token and one more for each offset
// that is not 0. The start cells 1, 2, 4 and 5 are therefore fixed by the record counts expected
// after each call.
TEST(IndexTokens, AnOffsetAddsItsOwnRecord) {
  testing_child::start_run_state();
  std::string e(70, ' ');
  std::vector<std::string> cells(10, std::string(4, ' '));
  std::int32_t nrec = 0;
  mqtio(0, 10, "MMREC", cells, 1, false, 4, 0, nrec, e);
  EXPECT_EQ(nrec, 1);
  mqtio(0, 10, "MMREC", cells, 2, false, 4, 3, nrec, e);
  EXPECT_EQ(nrec, 2);
  mqtio(0, 10, "MMREC", cells, 4, true, 4, 0, nrec, e);
  EXPECT_EQ(nrec, 1);
  mqtio(0, 10, "MMREC", cells, 5, true, 4, -2, nrec, e);
  EXPECT_EQ(nrec, 2);
  // The same records written one by one.
  std::vector<std::string> want(10, std::string(4, ' '));
  std::int32_t pos = 1;
  for (const auto& [tktp, tkint] : std::vector<std::pair<const char*, std::int32_t>>{
           {"in", 4}, {"jn", 4}, {"os", 3}, {"i*", 4}, {"j*", 4}, {"os", -2}}) {
    // The type names show how the cells differ: a plain index is "in", or "jn" when an offset
    // follows; with the flag true it is "i*" or "j*". The "os" record holds the signed offset
    // itself, 3 or -2.
    mqttk1(0, 10, "MMREC", std::span<std::string>(want), pos, tktp, tkint, " ", nrec, e);
    pos += nrec;
  }
  EXPECT_EQ(cells, want);
}

// Sets 1..n (name, type, elements, stem) and subsets (small, big).
void sets(const std::vector<std::tuple<const char*, char, char, const char*>>& list,
          const std::vector<std::pair<std::int32_t, std::int32_t>>& subsets) {
  Mqmgcom1& m = mqmgcom1();
  std::string e(70, ' ');
  // Room for 10 sets and 10 subsets is made before the entries are filled in by index, so a test's
  // lists must not be longer than that.
  allst("p", 10, e);
  allss("p", 10, e);
  // The list's order gives the set numbers, counted from 1. The subset pairs use these numbers, so
  // {2, 1} makes the second set listed a subset of the first.
  m.numst = static_cast<std::int32_t>(list.size());
  for (std::size_t k = 0; k < list.size(); ++k) {
    const auto& [name, tp, elst, stem] = list[k];
    tf_assign(m.stnam[k], name);
    m.sttp[k] = tp;
    m.stelst[k] = elst;
    tf_assign(m.stistm[k], stem);
  }
  m.numss = static_cast<std::int32_t>(subsets.size());
  for (std::size_t k = 0; k < subsets.size(); ++k) {
    m.ssltsn[k] = subsets[k].first;
    m.ssbgsn[k] = subsets[k].second;
    m.ssvodurar[k] = 'n';
  }
}

// The pairs try the rules one at a time: ordinary against intertemporal, then the element stems,
// then fixed elements. The last two cases use the same two sets in opposite directions, since TG
// may stand for TF but TF may not stand for TG.
TEST(IndexTokens, IntertemporalChecksOfAnIndexsSet) {
  struct Case {
    const char* name;
    // `s` is the set that the index ranges over, 0 when the index is not active, and `x` is the
    // set expected at that place: 3 and 1 mean TIME was found where COM was wanted.
    std::int32_t s, x;
    std::vector<std::string> present;  // in order; empty: no report
    bool manref = false;               // the manual's section on the terminal
  };
  // 1 COM, 2 SUB (of COM), 3 TIME (stem p), 4 TQ (stem q), 5 TF (fixed),
  // 6 TG (fixed, subset of TF).
  const Case cases[] = {
      {"index not active", 0, 1, {}},
      {"ordinary sets", 1, 2, {}},
      {"intertemporal for ordinary", 3, 1,
       {" Expected index \"t\" to range over non-intertemporal set",
        "(either \"COM\" or a subset of \"COM\")", "but it is ranging over intertemporal set \"TIME\"."}},
      {"ordinary for intertemporal", 1, 3,
       {" Expected index \"t\" to range over intertemporal set", "non-intertemporal set \"COM\"."}},
      {"stems", 3, 4,
       {" Expected index \"t\" to range over a set with intertemporal element",
        "  stem \"q\" (the intertemporal element stem for set \"TQ\")",
        "   but it is ranging over the set \"TIME\" with intertemporal element stem \"p\"."},
       true},
      {"stem for fixed", 3, 5,
       {" Expected index \"t\"", "  to range over \"TF\" or a subset of \"TF\"",
        "   since set \"TF\" has fixed elements."},
       true},
      {"fixed subset", 6, 5, {}},
      {"fixed not subset", 5, 6, {"   since set \"TG\" has fixed elements."},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    extratest::fresh_parser();
    // Errors clear a flag and sets fill global tables, so each case starts from fresh ones;
    // otherwise one failing case would make the next look rejected.
    reset_mqmgcom1();
    sets({{"COM", 'n', 'f', ""},
          {"SUB", 'n', 'f', ""},
          {"TIME", 'i', 'i', "p"},
          {"TQ", 'i', 'i', "q"},
          {"TF", 'i', 'f', ""},
          {"TG", 'i', 'f', ""}},
         {{2, 1}, {6, 5}});
    extratest::store({"xwrite X(t) to terminal ;"});
    // Column 8 is the X of the statement, just behind "xwrite ".
    extratest::read_from(1, 8);
    rendertest::Destinations out;
    std::string e(70, ' ');
    StatementReader r(hvcm(), 1, hvcm().en(1), true, e);
    mqsitch(c.s, c.x, 'i', "t", 'n', 10, r);
    const std::string info = out.info();
    // The pointer to the manual is looked for on the terminal and not in the collected report, and
    // must be absent in the cases that do not ask for it.
    EXPECT_EQ(out.terminal().find("[See ") != std::string::npos, c.manref) << out.terminal();
    if (c.present.empty()) {
      EXPECT_EQ(info, "");
      EXPECT_TRUE(mqpflags().semok);
    } else {
      EXPECT_FALSE(mqpflags().semok);
      std::size_t from = 0;
      for (const std::string& p : c.present) {
        const std::size_t a = info.find(p, from);
        EXPECT_NE(a, std::string::npos) << p << "\n" << info;
        // The search goes on from the last piece found, which proves the order of the message's
        // lines. A missing piece leaves the start where it was, so the pieces after it are still
        // checked.
        if (a != std::string::npos) from = a;
      }
    }
  }
}

// Sets A and B; coefficients C2(A,B), NONE (no values assigned), SOME
// (some assigned) and OUTM (not in memory); variables V3(A,B,A) and W(A).
void model_tables() {
  extratest::fresh_parser();
  extratest::small_tables();
  std::string e(70, ' ');
  sets({{"A", 'n', 'f', ""}, {"B", 'n', 'f', ""}}, {});
  Mqmgcom1& m = mqmgcom1();
  for (std::size_t k = 0; k < 2; ++k) m.stvodurar[k] = 'n';
  // Count and capacity are set to the same number, so the columns assigned below must have one
  // entry for each of the 4 coefficients.
  m.numcs = m.mmncs = 4;
  m.csnam = {tf_fit("C2", 12), tf_fit("NONE", 12), tf_fit("SOME", 12), tf_fit("OUTM", 12)};
  // Only C2 has arguments, so the set positions given to the other three coefficients select
  // nothing.
  m.csnind = {2, 0, 0, 0};
  m.csstnp = {1, 1, 1, 1};
  m.csas = {'a', 'n', 's', 'a'};
  m.csow = {false, false, false, true};
  m.csmpdm = {0, 0, 0, 0};
  m.csmpcd = {0, 0, 0, 0};
  m.csvodurar = {'n', 'n', 'n', 'n'};
  m.csstn = {1, 2};
  m.numvc = m.mmnvc = 2;
  m.vcnam = {tf_fit("V3", 15), tf_fit("W", 15)};
  m.vcnind = {3, 1, 0};
  // Positions in vcstn count from 1: V3 has entries 1 to 3, the sets A, B and A, and W has entry
  // 4, the set A.
  m.vcstnp = {1, 4};
  m.vcstn = {1, 2, 1, 1};
  m.vcstat = {'c', 's'};
  mgalds(2, e);
  // Clears the indices left by an earlier parse, so that a later look at the count sees only those
  // of the statement just read.
  dxinc5().numin = 0;
}

// Holds copies of the results, because the captured output lives only as long as the parse
// function's own objects.
struct Parsed {
  WriteDisplayOut o;
  std::string info;
  std::string errmes;
};

// Rebuilds all the tables before it reads the text, so the global flags and tables a test looks at
// afterwards belong to the latest call alone. A test that parses twice must check the first result
// before the second call.
Parsed parse(const std::string& keyword, const std::string& text) {
  model_tables();
  extratest::store({keyword + " " + text});
  // Reading begins at the blank behind the keyword: column 7 for "xwrite" and column 9 for
  // "xdisplay".
  extratest::read_from(1, static_cast<std::int32_t>(keyword.size()) + 1);
  rendertest::Destinations out;
  Parsed p;
  TokenArea tk;
  std::string e(70, ' ');
  // Any keyword other than "xwrite" is parsed as a display.
  mqsrwd(keyword == "xwrite" ? "wr" : "ds", p.o, tk, hvcm(), 1, hvcm().en(1), true, e);
  p.info = out.info();
  p.errmes = e;
  return p;
}

// The mixed spelling "(VoduRar)" shows that the qualifier is accepted whatever its case.
TEST(WriteDisplayChecks, VariablesOnlyInVodurarStatements) {
  struct Case {
    const char* keyword;
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"xwrite", "V3 to terminal ;", false},
      {"xwrite", "(vodurar) V3 to terminal ;", true},
      {"xdisplay", "V3 ;", false},
      {"xdisplay", "(VoduRar) V3 ;", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = parse(c.keyword, c.text);
    EXPECT_EQ(mqpflags().semok, c.accepted) << p.info;
    if (!c.accepted) {
      EXPECT_THAT(p.info, HasSubstr(" Can only write/display a Variable in a post-sim statement."));
    } else if (std::string(c.keyword) == "xwrite") {
      EXPECT_TRUE(p.o.xwrvar);
      EXPECT_EQ(p.o.xwrcsn, 1);
      EXPECT_EQ(p.o.xwrvltp, 'v');
      EXPECT_EQ(p.o.xigpsim, 'y');
      // The arguments are the numbers of V3's sets A, B and A; places beyond the variable's 3
      // arguments hold 0.
      EXPECT_EQ(p.o.xrdarg, (std::array<std::int32_t, 7>{1, 2, 1, 0, 0, 0, 0}));
    } else {
      // A display has no separate variable flag: variable 1 comes back as -1, where a write gives
      // 1 with `xwrvar` true.
      EXPECT_EQ(p.o.xdscsn, -1);
    }
  }
}

TEST(WriteDisplayChecks, FaultsOfAStatementAreReportedInTurn) {
  struct Case {
    const char* text;
    std::vector<std::string> present;  // in order; empty: accepted
  };
  // A few cases sit just past a limit: "abcdefghijklm" has 13 characters where 12 are allowed, and
  // "1c" begins with a digit. The first case shows that ALL and all both work as the quantifier's
  // keyword.
  const Case cases[] = {
      {"(ALL,c,A)(all,d,B) C2(c,d) to terminal ;", {}},
      {"(all,c,A)(all,c,B) C2(c,c) to terminal ;", {"Index is already active.", "Repeated indices not allowed here."}},
      {"(all,1c,A)(all,d,B) C2(1c,d) to terminal ;", {"Index names must begin with a letter."}},
      {"(all,abcdefghijklm,A) C2 to terminal ;", {"Indices are limited to 12 characters."}},
      {"(all,c,A:c) C2 to terminal ;", {"Conditionals not allowed here."}},
      {"NONE to terminal ;",
       {"Coefficient 'NONE' cannot be written or displayed in an \"extra\"\n  statement since no values have been "
        "assigned to it."}},
      {"OUTM to terminal ;",
       {"Coefficient 'OUTM' cannot be written or displayed in an \"extra\"\n  statement since it is not in memory."}},
      {"(by_elements) C2 to terminal ;", {"Only set mappings can be read/written BY_ELEMENTS."}},
      {"(set, allsets) to file NEW2 ;", {"WRITE type [SET or ALLSETS or BY_ELEMENTS] has already been specified."}},
      // The same layout twice is no fault; a second, different one is.
      {"(table, ShortSetElt, ShortSetElt, LongSetElt) C2 to file TXT ;",
       {"At most one of \"ShortSetElt\", \"LongSetElt\", \"NoFirstCol\" is allowed ."}},
      {"(set) (all,c,A) A to terminal ;", {"No quantifiers are allowed when writing a set."}},
      {"(table) (all,c,A) C2 to file TXT ;", {"Quantifiers not allowed in WRITE(TABLE) statement."}},
      {"(table) C2 : C2(A,B) to file TXT ;",
       {"Argument are not allowed in WRITE(TABLE) after second or subsequent Coeff/Var names."}},
      {"C2 to terminal #one# #two# ;", {"More than one lot of information given.  All but the first are ignored."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = parse("xwrite", c.text);
    // An empty list means accepted, so every case with a message must also clear the flag, even
    // the second label that the message calls ignored.
    EXPECT_EQ(mqpflags().semok, c.present.empty()) << p.info;
    std::size_t from = 0;
    for (const std::string& text : c.present) {
      const std::size_t a = p.info.find(text, from);
      EXPECT_NE(a, std::string::npos) << text << "\n" << p.info;
      if (a != std::string::npos) from = a;
    }
  }
  const std::string layouts = parse("xwrite", "(table, ShortSetElt, ShortSetElt, LongSetElt) C2 to file TXT ;").info;
  // First and last place being equal means the message comes once. That it comes at all was shown
  // by the same statement in the cases above.
  EXPECT_EQ(layouts.find("At most one of"), layouts.rfind("At most one of"));
  // The first label is kept.
  EXPECT_EQ(tf_trim(parse("xwrite", "C2 to terminal #one# #two# ;").o.xwrlb), "one");
}

// A warning leaves the flag true and fills `errmes` with a text beginning "W-", so callers must
// not take a text in `errmes` for a failure. The display is still filled in, with SOME's number 3.
TEST(WriteDisplayChecks, SomeValuesAssignedIsAWarning) {
  const Parsed p = parse("xdisplay", "SOME ;");
  EXPECT_TRUE(mqpflags().semok) << p.info;
  EXPECT_THAT(p.info, HasSubstr("%%WARNING.Only some values have been assigned to coefficient\n 'SOME' which is being "
                                "written or displayed in an \"extra\" statement."));
  EXPECT_EQ(tf_trim(p.errmes), "W-Only some values assigned to coefficient in \"extra\" write/display");
  EXPECT_EQ(p.o.xdscsn, 3);
}

// C2 sets the count at 2, and V3 with 3 arguments breaks it. The table's type and its 2 members
// are stored although the statement is rejected.
TEST(WriteDisplayChecks, TableMembersKeepTheFirstMembersArgumentCount) {
  const Parsed p = parse("xwrite", "(table, vodurar) C2 : V3 to file TXT ;");
  EXPECT_FALSE(mqpflags().semok);
  EXPECT_THAT(p.info, HasSubstr(" This Coeff/Var has 3 arguments but the first Coeff/Var"));
  EXPECT_THAT(p.info, HasSubstr("has a different number 2."));
  // The list is kept for the replay all the same.
  const Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(m.wrtabletype[at(m.numwr)], 'S');
  EXPECT_EQ(m.numcvwritetable[at(m.numwr)], 2);
}

TEST(WriteDisplayChecks, QuantifiedArgumentsGiveTheirSets) {
  const Parsed p = parse("xwrite", "(all,i,B)(all,j,A) C2(j,i) to terminal ;");
  EXPECT_TRUE(mqpflags().semok) << p.info;
  // The order follows the coefficient's arguments and not the quantifiers: j runs over set 1 and i
  // over set 2, although i was quantified first.
  EXPECT_EQ(p.o.xrdarg, (std::array<std::int32_t, 7>{1, 2, 0, 0, 0, 0, 0}));
  // Each index runs over its argument's whole set.
  EXPECT_EQ(p.o.xwastp, 'a');
  EXPECT_EQ(dxinc5().numin, 2);
  const Parsed whole = parse("xwrite", "C2 to terminal ;");
  EXPECT_EQ(whole.o.xwastp, 'a');
}

}  // namespace
}  // namespace hv
