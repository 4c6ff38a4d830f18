// Component names and range tests of coefficient values on small tables
// made in code: the text of one component, each condition at its bound,
// the warning blocks and their limits, the decision for the subinterval
// and when a coefficient is due.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/coef_tables.h"
#include "model/coef_value_copy.h"
#include "model/comp_value_names.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/range_tests.h"
#include "model/range_warnings.h"
#include "model/set_tables.h"
#include "model/string_store.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;
using SV = std::vector<std::string>;

// Exercises component naming, range tests and value copies on a tiny model that the fixture builds
// in the shared tables. SetUp clears those tables, adds three sets and four coefficients and
// installs callbacks that aim the value pointers at the vectors in values(), so a test supplies
// data by filling that record. Range text is added per test with range, printed text is caught
// with terminal_of, and stops are run under HV_EXPECT_EXIT_CAPTURED and their output read back by
// tag. Counters and once-per-step marks live in the same shared state, so tests that call twice
// put them back by hand.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Keyed by coefficient number. The callbacks hand out raw pointers into these vectors, so a vector
// must not be resized while a call is using it.
struct Values {
  std::map<std::int32_t, std::vector<float>> reals;
  std::map<std::int32_t, std::vector<double>> doubles;
  std::map<std::int32_t, IV> ints;
  std::map<std::int32_t, std::vector<float>> updated;
};
// One shared instance, because the callbacks capture nothing and need a way to reach the data of
// the running test.
Values& values() {
  static Values v;
  return v;
}

// Sets A (a, b, c), B (x, y) and N (four elements not named yet);
// coefficient 1 X over (A, B), 2 S a scalar, 3 Y over N, 4 Z over (A, B)
// without a range test.
class Ranges : public filetest::FileTest {
 protected:
  // The order matters: tables are cleared, then given room, then filled. The room for 5 sets and
  // 20 elements covers the 3 sets and 3 + 2 + 4 = 9 elements added here.
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    reset_mqmgcom1();
    reset_set_neighbours();
    reset_mgbas1();
    reset_engine_counts();
    reset_range_warnings();
    mgdebg() = Mgdebg();
    values() = Values();
    allst("p", 5, e_);
    allel("p", 20, e_);
    allcs(5, e_);
    add_set("A", {"a", "b", "c"});
    add_set("B", {"x", "y"});
    const std::int32_t n = add_set("N", {"1", "2", "3", "4"});
    // Marks the elements of N as having no names yet, which is why a component of Y is expected as
    // Y(3) and not with a quoted name.
    mqmgcom1().stelst[at(n)] = 'e';
    add_coef("X", {1, 2});
    add_coef("S", {});
    add_coef("Y", {3});
    add_coef("Z", {1, 2});
    model_callbacks().ssctp = [](std::int32_t csno, Tpcsvcrpointers& r, Tpcsvcdpointers& d, Tpcsvcipointers& i,
                                 std::string&) {
      // A scalar has no indices but still uses the first slot, so the count is raised to 1 before
      // the step to a 0-based index. X, with two indices, uses slot 1.
      const auto rank = static_cast<std::size_t>(std::max(mqmgcom1().csnind[at(csno)], 1) - 1);
      r.prvalues[rank].data = values().reals[csno].data();
      d.pdvalues[rank].data = values().doubles[csno].data();
      i.pivalues[rank].data = values().ints[csno].data();
    };
    // Supplies 4-byte values only, so the updated-value tests have to run with usedoublec off.
    model_callbacks().utp = [](std::int32_t csno, Tpcsvcrpointers& r, Tpcsvcdpointers&, std::string&) {
      const auto rank = static_cast<std::size_t>(std::max(mqmgcom1().csnind[at(csno)], 1) - 1);
      r.prvalues[rank].data = values().updated[csno].data();
    };
  }
  void TearDown() override {
    // The callbacks are global; left in place they would serve this fixture's data to tests that
    // follow.
    model_callbacks() = ModelCallbacks();
    FileTest::TearDown();
  }
  // Returns the 1-based number while k is the 0-based index of the same set. Elements are stored
  // back to back: A starts at 1, B at 4 and N at 6.
  std::int32_t add_set(const std::string& name, const SV& elements) {
    Mqmgcom1& m = mqmgcom1();
    const auto k = static_cast<std::size_t>(m.numst++);
    m.stnam[k] = tf_fit(name, 12);
    m.ssz[k] = static_cast<std::int32_t>(elements.size());
    m.stadd[k] = next_el_;
    m.stelst[k] = 'k';
    for (const std::string& e : elements) dxinc3().stel[at(next_el_++)] = tf_fit(e, 12);
    return m.numst;
  }
  void add_coef(const std::string& name, const IV& sets) {
    Mqmgcom1& m = mqmgcom1();
    const auto c = static_cast<std::size_t>(m.numcs++);
    m.csnam[c] = tf_fit(name, 12);
    m.cstp[c] = 'r';
    m.csvodurar[c] = 'n';
    m.csrangecheckedthisstep[c] = 'n';
    m.csisallocated[c] = true;
    m.csnind[c] = static_cast<std::int32_t>(sets.size());
    // Taken before the set numbers are appended, so it points at the first of them. S adds none,
    // and its start is therefore the same as that of Y, which follows it.
    m.csstnp[c] = static_cast<std::int32_t>(m.csstn.size()) + 1;
    for (std::int32_t s : sets) m.csstn.push_back(s);
  }
  // Range text of coefficient csno; the texts of all coefficients follow
  // one another in `CSVRST`.
  void range(std::int32_t csno, const std::string& text) {
    Mqmgcom1& m = mqmgcom1();
    // Counts on from the text already stored: after a GE0 in positions 1 to 3, the next
    // coefficient's text starts at 4.
    const std::int32_t start = m.tpcsvr + 1;
    for (char ch : text) m.csvrst.push_back(ch);
    m.tpcsvr = static_cast<std::int32_t>(m.csvrst.size());
    // The search begins at the second character to pass over the first operator's own L or G. In
    // GE0LE1 it finds the L of the second condition and the start is stored negative; in LT10 it
    // finds nothing.
    const bool two = text.find_first_of("LG", 1) != std::string::npos;
    m.csvrp[at(csno)] = two ? -start : start;
  }
  std::string name_of(std::string_view kind, std::int32_t no, bool usecmpno, std::int64_t cmpno, const IV& args) {
    std::string chr(60, ' ');
    std::int32_t l = 0;
    IV a = args;
    // Missing indices are filled up with 1, so a test lists just the ones that matter.
    a.resize(7, 1);
    mgcvac(kind, no, usecmpno, cmpno, a, ",", true, chr, l, e_);
    return chr.substr(0, static_cast<std::size_t>(l));
  }
  // Tests the 4-byte values of X (WHEN s) and returns the terminal text.
  std::string test_x(char when, const std::vector<float>& v, bool& ok, bool& cont, double silen = 1.0) {
    const std::vector<std::int64_t> dims{3, 2, 1, 1, 1, 1};
    const IV sizes{3, 2, 1, 1, 1, 1, 1};
    std::vector<float> full = v;
    // Unlisted values become 0.5, which meets the conditions used in these tests, so failures come
    // from the listed values alone.
    full.resize(6, 0.5f);
    return filetest::terminal_of(
        [&] { mgcuv(1, when, dims, std::span<const float>(full), sizes, silen, 0.01f, 'c', ok, cont, e_); });
  }
  // Moves on by one character after a hit, so overlapping matches would count as well.
  static std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }
  std::int32_t next_el_ = 1;
  std::string e_ = std::string(70, ' ');
};

TEST_F(Ranges, ComponentNamesByPositionNumberOrSets) {
  Dxinc1& d1 = dxinc1();
  d1.cvcnam = {tf_fit("v1", 15), tf_fit("pcom", 15)};
  d1.cvcnin = {1, 2};
  // A flat list shared by both names through the counts above: v1 takes the first entry (B), pcom
  // the next two (A, B).
  d1.cvcstn = {2, 1, 2};
  d1.bvcnam = {tf_fit("", 15)};
  d1.bvcnin = {0};
  mqmgcom1().numvc = 1;
  mqmgcom1().vcnam = {tf_fit("xvar", 15)};
  mqmgcom1().vcnind = {1, 0};
  mqmgcom1().vcstnp = {1};
  mqmgcom1().vcstn = {2};
  struct Case {
    std::string kind;
    std::int32_t no;
    bool usecmpno;
    std::int64_t cmpno;
    IV args;
    std::string want;
  };
  // Component numbers run with the first index fastest: number 6 of the 3 by 2 X is ("c","y") and
  // number 4 of pcom is ("a","y"), as 4 = 1 + (2 - 1) * 3. Number 0 names the sets in place of
  // elements, and a blank name still gives one blank.
  const Case cases[] = {
      {"cs", 1, false, 0, {2, 1}, "X(\"b\",\"x\")"},
      {"cs", 3, false, 0, {3}, "Y(3)"},
      {"cs", 2, false, 0, {}, "S"},
      {"cs", 2, true, 1, {}, "S"},
      {"cs", 1, true, 6, {}, "X(\"c\",\"y\")"},
      {"cs", 1, true, 2, {}, "X(\"b\",\"x\")"},
      {"cs", 3, true, 0, {}, "Y(N)"},
      {"cs", 1, true, 0, {}, "X(A,B)"},
      {"va", 1, false, 0, {2}, "xvar(\"y\")"},
      {"vc", 2, true, 4, {}, "pcom(\"a\",\"y\")"},
      {"vc", 1, false, 0, {1}, "v1(\"x\")"},
      {"vb", 1, false, 0, {}, " "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(name_of(c.kind, c.no, c.usecmpno, c.cmpno, c.args), c.want) << c.kind << c.no << " " << c.cmpno;

  // X has 3 * 2 = 6 components, so 7 is the first number out of range.
  HV_EXPECT_EXIT_CAPTURED(name_of("cs", 1, true, 7, {}), 4, "beyond");
  const std::string out = testing_child::read_captured("beyond").out;
  EXPECT_NE(out.find(" ThisName=X, cmpno=7, ThisSize=6\n CSVCNO=1, CSVCTP=cs\n"), std::string::npos) << out;
  EXPECT_NE(out.find("E-CMPNO out of range"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(name_of("cs", 1, true, -1, {}), 4, "negative");
  EXPECT_NE(testing_child::read_captured("negative").out.find("E-Unexpected Cmpno"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(name_of("zz", 1, false, 0, {}), 4, "kind");
  EXPECT_NE(testing_child::read_captured("kind").out.find("E-Unexpected CSVCTP:zz"), std::string::npos);
}

TEST_F(Ranges, EachConditionAtItsBoundAndTheFailingValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Failure {
    std::string condition, component;
  };
  struct Case {
    std::string text;
    std::vector<float> values;  // X over (A, B); the rest 0.5
    std::vector<Failure> failing;
  };
  // Values at the bound separate GE from GT and LE from LT. With two conditions the failures come
  // out condition by condition, not in the order of the values. The NaN sits in the sixth value,
  // ("c","y"). 1.00000001f rounds to exactly 1 as a float and so meets LE1.
  const Case cases[] = {
      {"GE0", {0, -1, 1}, {{"GE 0", "X(\"b\",\"x\")=-1.000000"}}},
      {"GT0", {0, -1, 1}, {{"GT 0", "X(\"a\",\"x\")=0.000000"}, {"GT 0", "X(\"b\",\"x\")=-1.000000"}}},
      {"LE1", {1, 2, 0}, {{"LE 1", "X(\"b\",\"x\")=2.000000"}}},
      {"LT1", {1, 2, 0}, {{"LT 1", "X(\"a\",\"x\")=1.000000"}, {"LT 1", "X(\"b\",\"x\")=2.000000"}}},
      {"GE-1.5", {-1.5, -2, 0}, {{"GE -1.5", "X(\"b\",\"x\")=-2.000000"}}},
      {"GE0LE1", {-1, 0.5, 2}, {{"GE 0", "X(\"a\",\"x\")=-1.000000"}, {"LE 1", "X(\"c\",\"x\")=2.000000"}}},
      {"GE0", {0, 0, 0, 0, 0, nan}, {{"GE 0", "X(\"c\",\"y\")=NaN"}}},
      {"LE1", {1.00000001f, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    // Empties the shared text, so that the condition of this case starts at position 1 again.
    mqmgcom1().csvrst.clear();
    mqmgcom1().tpcsvr = 0;
    range(1, c.text);
    mgrcw1() = Mgrcw1();
    e_ = std::string(70, ' ');
    // The flags start out different: ok must be cleared by a failure, and cont must be set by a
    // pass.
    bool ok = true, cont = false;
    const std::string out = test_x('s', c.values, ok, cont);
    std::string want;
    for (const Failure& f : c.failing)
      want += " \n  %% Test that initial values of X " + f.condition + " fails since\n    " + f.component + "\n";
    EXPECT_EQ(out, want) << c.text;
    EXPECT_EQ(mgrcw1().ninrw, static_cast<std::int32_t>(c.failing.size())) << c.text;
    EXPECT_EQ(ok, c.failing.empty()) << c.text;
    EXPECT_EQ(cont, c.failing.empty()) << c.text;  // left alone on a failure
    EXPECT_EQ(tf_trim(e_), c.failing.empty() ? "" : "W-Initial value out of range") << c.text;
  }
}

TEST_F(Ranges, EightByteValuesAreTestedAsHeldAndPrintExactly) {
  range(1, "LE1");
  mgbas1().usedoublec = true;
  // The same 1.00000001 that passes LE1 as a 4-byte value stays above 1 in 8 bytes and has to
  // fail.
  values().doubles[1] = {1.00000001, 1, 0, 0, 0, 0};
  bool ok = true, cont = true;
  const std::string out = filetest::terminal_of([&] { mgcaiv(RangeTestMoment(), ok, cont, e_); });
  EXPECT_NE(out.find("    X(\"a\",\"x\")=1.00000001\n"), std::string::npos) << out;
  EXPECT_FALSE(ok);
  EXPECT_EQ(mgrcw1().ninrw, 1);
}

TEST_F(Ranges, DeclaredLengthsBeyondTheSetsAreSkipped) {
  range(1, "GE0");
  // X held in an array declared 4 by 2; the fourth row is not X's.
  const std::vector<float> held{0, 0, 0, -9, 0, -1, 0, -9};
  // Rows are 4 long in memory but only 3 belong to X. The -1 at index 5 = 1 + 1 * 4 is ("b","y"),
  // and the two -9 entries at 3 and 7 must stay unseen.
  const std::vector<std::int64_t> dims{4, 2, 1, 1, 1, 1};
  const IV sizes{3, 2, 1, 1, 1, 1, 1};
  bool ok = true, cont = true;
  const std::string out = filetest::terminal_of(
      [&] { mgcuv(1, 's', dims, std::span<const float>(held), sizes, 1.0, 0.0f, 's', ok, cont, e_); });
  // Compared as a whole, so one extra block for a skipped entry would be noticed.
  EXPECT_EQ(out, " \n  %% Test that initial values of X GE 0 fails since\n    X(\"b\",\"y\")=-1.000000\n");
}

TEST_F(Ranges, TheSixthFailureIsCountedAndPrintedOnlyWithSwitch76) {
  range(1, "GT0");
  bool ok = true, cont = true;
  // All six values fail, but only five blocks are expected; the last value, -6, is the one left
  // out, while the count still reaches 6.
  const std::string quiet = test_x('s', {-1, -2, -3, -4, -5, -6}, ok, cont);
  EXPECT_EQ(count_of(quiet, "%% Test that"), 5u);
  EXPECT_EQ(quiet.find("=-6.0"), std::string::npos);
  EXPECT_EQ(mgrcw1().ninrw, 6);
  // The limit works on the running count, so without this the second call would start from 6.
  mgrcw1().ninrw = 0;
  mgdebg().at(76) = 1;
  const std::string all = test_x('s', {-1, -2, -3, -4, -5, -6}, ok, cont);
  EXPECT_EQ(count_of(all, "%% Test that"), 6u);
  EXPECT_NE(all.find("    X(\"c\",\"y\")=-6.000000\n"), std::string::npos) << all;
}

TEST_F(Ranges, WarningLettersLeaveTheTestPassing) {
  range(1, "GE0");
  values().reals[1] = {-1, 0, 0, 0, 0, 0};
  RangeTestMoment mo;
  mo.inrtst = 'w';
  // Set in both places because mgpcuv reads the letter from the moment and the test itself reads
  // it from mgrcw2.
  mgrcw2().inrtst = 'w';
  bool ok = true, cont = true;
  const std::string out = filetest::terminal_of([&] { mgcaiv(mo, ok, cont, e_); });
  EXPECT_NE(out.find(" (Checking that values of 'X' are in the required range.)"), std::string::npos);
  EXPECT_NE(out.find("%% Test that initial values of X GE 0 fails since"), std::string::npos);
  EXPECT_TRUE(ok);
  EXPECT_EQ(mgrcw1().ninrw, 1);

  // Updated values with only extrapolated ones counting: warned, not failed.
  mgrcw2().udrtst = 'e';
  values().updated[1] = {-1, 0, 0, 0, 0, 0};
  // The initial-value test above has marked X as done for the step; without this the updated
  // values would be skipped and nothing printed.
  mqmgcom1().csrangecheckedthisstep[0] = 'n';
  mo.udrtst = 'e';
  const std::string upd = filetest::terminal_of([&] { mgpcuv(1, 'u', mo, ok, cont, e_); });
  EXPECT_NE(upd.find("%% Test that updated values of X GE 0 fails since"), std::string::npos);
  EXPECT_TRUE(ok);
  EXPECT_EQ(mgrcw1().nudrw, 1);
}

TEST_F(Ranges, AutomaticAccuracyRedoesTheSubintervalUnlessAtTheMinimumLength) {
  range(1, "GE0LE1");
  cplog4().autac0 = true;
  mgrcw2().udrtst = 'u';
  struct Case {
    char when;
    double silen;
    bool cont;
    std::string tail;
  };
  // The bounds are crossed three times each: -1, -2 and -4 are below 0 and 3, 4 and 5 above 1,
  // which makes 6 failures counted but one block per condition. At the minimum length 0.01 the run
  // goes on although ok is cleared. With the letter u, extrapolated failures only warn, so both
  // flags stay set.
  const Case cases[] = {
      {'u', 0.5, false, "  Redoing this subinterval.\n  \n"},
      {'u', 0.01, true, " (But continuing since subinterval length is minimum.)\n"},
      {'e', 0.5, true, "    X(\"c\",\"x\")=3.000000\n"},
  };
  for (const Case& c : cases) {
    mgrcw1() = Mgrcw1();
    bool ok = true, cont = true;
    const std::string out = test_x(c.when, {-1, -2, 3, 4, 5, -4}, ok, cont, c.silen);
    // Only the first failing value of each condition is shown.
    EXPECT_EQ(count_of(out, "%% Test that"), 2u) << out;
    EXPECT_EQ(out.substr(out.size() - c.tail.size()), c.tail) << out;
    EXPECT_EQ(cont, c.cont) << c.when << c.silen;
    EXPECT_EQ(ok, c.when == 'e') << c.when;
    EXPECT_EQ(c.when == 'u' ? mgrcw1().nudrw : mgrcw1().nexrw, 6);
  }
  // Initial values: every failure is shown and the subinterval stops.
  bool ok = true, cont = true;
  // Six blocks are expected although the limit cut the output at five earlier: with automatic
  // accuracy on, initial values are printed without it.
  const std::string init = test_x('s', {-1, -2, 3, 4, 5, -4}, ok, cont);
  EXPECT_EQ(count_of(init, "%% Test that"), 6u);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(cont);
}

TEST_F(Ranges, EachCoefficientIsTestedWhenDueAndOncePerStep) {
  range(1, "GE0");
  range(4, "GE0");
  // Marks Z as already tested, so of the two coefficients with a range only X may print its
  // heading.
  mqmgcom1().csrangecheckedthisstep[3] = 'y';
  values().reals[1] = {-1, 0, 0, 0, 0, 0};
  bool ok = true, cont = false;
  RangeTestMoment later;
  // In the second step initial values are no longer due, so the call prints nothing and still
  // turns cont from false to true.
  later.kstepa = 2;
  std::string out = filetest::terminal_of([&] { mgcaiv(later, ok, cont, e_); });
  EXPECT_EQ(out, "");
  EXPECT_TRUE(cont);
  out = filetest::terminal_of([&] { mgcaiv(RangeTestMoment(), ok, cont, e_); });
  EXPECT_EQ(count_of(out, "(Checking that"), 1u) << out;
  EXPECT_FALSE(ok);
  EXPECT_EQ(mqmgcom1().csrangecheckedthisstep[0], 'y');
  // Set back to true to show that the repeated call skips X; a second test of the -1 would clear
  // it again and raise the count to 2.
  ok = true;
  out = filetest::terminal_of([&] { mgcaiv(RangeTestMoment(), ok, cont, e_); });
  EXPECT_EQ(out, "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(mgrcw1().ninrw, 1);

  // A scalar names itself alone; an integer coefficient is tested as held.
  range(2, "LT10");
  // The value 12 breaks LT10, and the scalar has to appear as a bare S without brackets.
  values().reals[2] = {12};
  mqmgcom1().cstp[at(3)] = 'i';
  range(3, "GE1");
  // Only the second value is below 1. It prints as 0 without decimals because integers have their
  // own text form.
  values().ints[3] = {1, 0, 2, 1};
  out = filetest::terminal_of([&] {
    mgpcuv(3, 's', RangeTestMoment(), ok, cont, e_);
    mgpcuv(2, 's', RangeTestMoment(), ok, cont, e_);
  });
  EXPECT_NE(out.find("\n    Y(2)=0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n    S=12.00000\n"), std::string::npos) << out;
}

TEST_F(Ranges, CopiesOfCurrentAndUpdatedValues) {
  Mqmgcom1& m = mqmgcom1();
  // Updated values may be copied only for a coefficient marked y here; the stop further down comes
  // from setting it to n.
  m.csiufm[0] = 'y';
  values().reals[1] = {1, 2, 3, 4, 5, 6};
  values().updated[1] = {6, 5, 4, 3, 2, 1};
  // Two entries longer than X, so that a copy starting at position 2 must leave a zero on either
  // side.
  std::vector<float> r(8, 0);
  std::vector<double> d(7, 0);
  IV i(1, 0);
  mgcuvtv("mg", "cs", 1, true, r, 2, i, 1, e_);
  EXPECT_EQ(r, (std::vector<float>{0, 6, 5, 4, 3, 2, 1, 0}));
  mgcuvtvsd("dx", "cs", 1, false, r, 1, true, d, 2, i, 1, e_);
  // The current values are held in 4 bytes and arrive in the 8-byte array, again from position 2.
  EXPECT_EQ(d, (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));

  // Updated values of a coefficient without an update formula.
  m.csiufm[0] = 'n';
  HV_EXPECT_EXIT_CAPTURED(mgcuvtv("mg", "cs", 1, true, r, 1, i, 1, e_), 4, "notupdated");
  const std::string out = testing_child::read_captured("notupdated").out;
  EXPECT_NE(out.find("Coefficient is \"X\" - not updated"), std::string::npos) << out;
  EXPECT_NE(out.find("E-Invalid CSNO"), std::string::npos);

  // A string coefficient has no values for these arrays.
  m.cstp[at(4)] = 's';
  HV_EXPECT_EXIT_CAPTURED(mgcuvtv("mg", "cs", 4, false, r, 1, i, 1, e_), 4, "strings");
  EXPECT_NE(testing_child::read_captured("strings").out.find("E-Cannot copy to out array in integer case here"),
            std::string::npos);
}

// A table of inputs that must end the program with exit code 4 and the given message. The calls go
// through mgpcuv, so the cases also pin down which of its tests comes first.
TEST_F(Ranges, Stops) {
  struct Case {
    const char* tag;
    std::function<void(std::string&)> run;
    std::string message;
  };
  const Case cases[] = {
      {"bad_op",
       [this](std::string& e) {
         // EQ has the shape of an operator but is not one of the four known, so parsing stops
         // before the bound is read.
         range(1, "EQ0");
         bool ok = true, cont = true;
         mgpcuv(1, 's', RangeTestMoment(), ok, cont, e);
       },
       "E-Unexpected RSTOP"},
      {"bad_bound",
       [this](std::string& e) {
         range(1, "GEx");
         bool ok = true, cont = true;
         mgpcuv(1, 's', RangeTestMoment(), ok, cont, e);
       },
       "E-Not a real"},
      {"unallocated",
       [this](std::string& e) {
         range(1, "GE0");
         mqmgcom1().csisallocated[0] = false;
         bool ok = true, cont = true;
         mgpcuv(1, 's', RangeTestMoment(), ok, cont, e);
       },
       "E-Expect CSNO to be allocated"},
      {"flag",
       [this](std::string& e) {
         range(1, "GE0");
         mqmgcom1().csrangecheckedthisstep[0] = '?';
         bool ok = true, cont = true;
         mgpcuv(1, 's', RangeTestMoment(), ok, cont, e);
       },
       "E-Unexpected value for csRangeCheckedThisStep: ?"},
      {"vodurar",
       [](std::string& e) {
         // No range text is needed here: the letter is examined before any condition is parsed.
         mqmgcom1().csvodurar[0] = 'q';
         bool ok = true, cont = true;
         mgpcuv(1, 's', RangeTestMoment(), ok, cont, e);
       },
       "E-Unexpected CSVODURAR value:q"},
      {"string",
       [this](std::string& e) {
         range(1, "GE0");
         Mqmgcom1& m = mqmgcom1();
         m.cstp[0] = 's';
         m.cschlen[0] = 4;
         m.cschwkst[0] = 1;
         // mgctp is called before the type is tested, so the string coefficient gets lengths and
         // storage first to let the run reach the message expected here.
         allchcsmem("p", 1, e);
         allchcsmem("d", 1024, e);
         bool ok = true, cont = true;
         mgpcuv(1, 's', RangeTestMoment(), ok, cont, e);
       },
       "E-Expect real values here"},
      {"when",
       [](std::string& e) {
         bool ok = true, cont = true;
         // An unknown letter is refused before the coefficient's marks or values are looked at, so
         // the fixture's plain X is enough.
         mgpcuv(1, 'x', RangeTestMoment(), ok, cont, e);
       },
       "E-Unexpected WHEN"},
  };
  for (const Case& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(c.run(e_), 4, c.tag);
    EXPECT_NE(testing_child::read_captured(c.tag).out.find(c.message), std::string::npos) << c.tag;
  }
}

}  // namespace
}  // namespace hv
