// Tests of the set-expression evaluator: results and their order for every
// operator, parentheses, singletons and grouping from the left, the same
// results from two-entry stacks and in check mode, the size-only pass, the
// failure reports of both callers, and the rendering of expressions.
#include "model/setexp_eval.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cmf/cmf_test_support.h"
#include "cmf/hvcm.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/semantic_error.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "sys/fileio.h"

namespace hv {
namespace {

// Terms of a stored expression: a positive value is a set number, a negative one a parenthesis, an
// operator or a singleton. Singletons count down from -21, so -21 is the first name in the
// expression's own singleton list and -22 the second. -9 lies between the two negative groups and
// has no meaning, which a malformed-expression case below relies on.
constexpr std::int32_t LP = -1, RP = -2, U = -3, I = -4, D = -5, C = -6, RC = -7;
constexpr std::int32_t S1 = -21, S2 = -22;  // first and second singleton

// The defaulted equality compares both names exactly, case included. Since the evaluator matches
// elements without regard to case, this is what lets a test tell which operand's spelling and long
// name survived.
struct Elt {
  std::string s, l;
  bool operator==(const Elt&) const = default;
};
// Lets gtest print readable elements when two element vectors differ.
std::ostream& operator<<(std::ostream& o, const Elt& e) { return o << e.s << "|" << e.l; }

// A model with sets of known elements followed by sets defined by
// expressions; sets are numbered in the order they are added.
class Model {
 public:
  // The order matters: the run state and tables are reset first, then the debug flags are set, and
  // only then are the stacks set up, because `mgasetexpstack` is handed flag 211 to choose
  // two-entry stacks. Everything touched here is global, so only one `Model` may be in use at a
  // time.
  Model(bool lowstacks, bool check) {
    testing_child::start_run_state();
    reset_mqmgcom1();
    reset_set_neighbours();
    reset_mgbas1();
    mgdebg().at(258) = check ? 1 : 0;
    mgdebg().at(211) = lowstacks ? 1 : 0;
    std::string e(70, ' ');
    mgasetexpstack(mgdebg().on(211), e);
  }
  // The flags are global and would otherwise carry over into whatever runs next in the process.
  // The tables stay filled; the next constructor resets them.
  ~Model() {
    mgdebg().at(258) = 0;
    mgdebg().at(211) = 0;
  }

  // Returns the 1-based set number that expression terms use. Starts are 1-based positions in the
  // joined element list: after A with 4 elements, B starts at 5. A blank long name is replaced by
  // the short one. The empty entries added to `terms_` and `singles_` keep all the per-set vectors
  // the same length, which `load` needs.
  std::int32_t set(const std::string& name, const std::vector<Elt>& elts) {
    names_.push_back(name);
    sizes_.push_back(static_cast<std::int32_t>(elts.size()));
    starts_.push_back(static_cast<std::int32_t>(stel_.size()) + 1);
    for (const Elt& x : elts) {
      stel_.push_back(tf_fit(x.s, 12));
      longstel_.push_back(tf_fit(x.l.empty() ? x.s : x.l, 40));
    }
    terms_.emplace_back();
    singles_.emplace_back();
    return static_cast<std::int32_t>(names_.size());
  }
  // Adds an empty set first and then fills the entries that `set` has just appended. The new set
  // therefore has size 0 and a start one past the elements added so far. Terms may refer only to
  // sets that are in the model by the time `load` runs.
  std::int32_t expr(const std::string& name, std::vector<std::int32_t> terms, std::vector<std::string> singles = {}) {
    const std::int32_t n = set(name, {});
    terms_.back() = std::move(terms);
    singles_.back() = std::move(singles);
    return n;
  }
  // Puts the sets into the tables.
  void load() {
    // Copies everything into the global tables, so sets added later are not seen until another
    // `load`. `ssz` and `stszub` get the same sizes here; the test of the "mq" caller makes them
    // differ afterwards.
    Mqmgcom1& m = mqmgcom1();
    const std::int32_t n = static_cast<std::int32_t>(names_.size());
    m.mmnst = m.numst = n;
    m.stnam.clear();
    for (const std::string& s : names_) m.stnam.push_back(tf_fit(s, 12));
    m.ssz = sizes_;
    m.stszub = sizes_;
    m.stadd = starts_;
    dxinc3().stel = stel_;
    dxinc3().longstel = longstel_;
    Mgbas1& b = mgbas1();
    b.ntermssetexp.clear();
    b.numsetsingleton.clear();
    b.setexparray.clear();
    b.setsingletonarray.clear();
    // The terms of all sets are joined into one array, and the singletons into another, with only
    // a count for each set. The place where a set's stretch begins is thus the sum of the counts
    // before it. Sets of known elements add a count of 0.
    for (std::size_t k = 0; k < terms_.size(); ++k) {
      b.ntermssetexp.push_back(static_cast<std::int32_t>(terms_[k].size()));
      b.numsetsingleton.push_back(static_cast<std::int32_t>(singles_[k].size()));
      for (std::int32_t t : terms_[k]) b.setexparray.push_back(t);
      for (const std::string& s : singles_[k]) b.setsingletonarray.push_back(tf_fit(s, 12));
    }
    // With no singletons at all, one blank entry keeps the array and its dimension from being
    // empty. The counts stay 0, so no set lays claim to that entry.
    if (b.setsingletonarray.empty()) b.setsingletonarray.push_back(std::string(12, ' '));
    b.dimntermssetexp = b.dimnumsetsingleton = n;
    b.dimsetexparray = static_cast<std::int32_t>(b.setexparray.size());
    b.dimsetsingletonarray = static_cast<std::int32_t>(b.setsingletonarray.size());
    b.ntermssetexp_held = b.numsetsingleton_held = b.setexparray_held = b.setsingletonarray_held = true;
  }

 private:
  std::vector<std::string> names_, stel_, longstel_;
  std::vector<std::int32_t> sizes_, starts_;
  std::vector<std::vector<std::int32_t>> terms_;
  std::vector<std::vector<std::string>> singles_;
};

// The defaults are values that no successful evaluation gives, so an output left unset shows up as
// a failed expectation.
struct Result {
  bool doneok = false;
  std::string errortype;
  std::int32_t size = -1;
  std::vector<Elt> elts;
};

// Runs the evaluator as the set builder and copies the result off the shared element stack.
// `start` is 1-based, hence the - 1 in the index. Short names are trimmed but long names keep
// their 40 characters. A size-only call returns before the copy, since it leaves no elements to
// read. The two text arguments are passed at their full field widths of 20 and 70.
Result eval_mg(std::int32_t setno, bool justdosize = false) {
  Result r;
  std::string et(20, ' '), e(70, ' ');
  std::int32_t start = 0;
  mgstexp("mg", setno, 0, !justdosize, justdosize, 0, MqStatementContext{}, r.doneok, et, r.size, start, e);
  r.errortype = std::string(tf_trim(et));
  if (justdosize) return r;
  const Mgbas1& b = mgbas1();
  for (std::int32_t k = 0; k < r.size; ++k) {
    const std::size_t i = static_cast<std::size_t>(start + k - 1);
    r.elts.push_back({std::string(tf_trim(b.setexpeltstack[i])), b.setexplongeltstack[i]});
  }
  return r;
}

// Builds expected elements in the form `eval_mg` returns: long names padded to 40 characters,
// short names without trailing blanks.
std::vector<Elt> L(std::initializer_list<std::pair<const char*, const char*>> v) {
  std::vector<Elt> out;
  for (const auto& [s, l] : v) out.push_back({s, tf_fit(l, 40)});
  return out;
}

// The model of the result tables: A, B, C of known elements (B repeats two
// of A's elements in other case), E empty.
struct Sets {
  // Must be built on a fresh `Model` before anything else is added: the tests write these sets as
  // the literal terms 1 to 4.
  std::int32_t a, b, c, e;
  explicit Sets(Model& m) {
    a = m.set("A", {{"agr", "Agriculture"}, {"mfg", "Manufacturing"}, {"ser", "Services"}, {"tra", "Trade"}});
    b = m.set("B", {{"MFG", "MANUF"}, {"ele", "Electricity"}, {"Agr", "AGRI"}});
    c = m.set("C", {{"ser", "Serv"}, {"ele", "Elec"}});
    e = m.set("E", {});
  }
};

struct Case {
  const char* what;
  std::vector<std::int32_t> terms;  // 1 A, 2 B, 3 C, 4 E
  std::vector<std::string> singles;
  std::vector<Elt> want;
};

std::vector<Case> cases() {
  // The forms that survive when A supplies the element, or B in the case of "ele". Rows in which
  // another operand supplies the form spell the pair out.
  const auto agr = std::pair{"agr", "Agriculture"}, mfg = std::pair{"mfg", "Manufacturing"},
             ser = std::pair{"ser", "Services"}, tra = std::pair{"tra", "Trade"}, ele = std::pair{"ele", "Electricity"};
  return {
      {"one set", {1}, {}, L({agr, mfg, ser, tra})},
      {"one singleton", {S1}, {"Xyz"}, L({{"Xyz", "Xyz"}})},
      {"union keeps the left form and order", {1, U, 2}, {}, L({agr, mfg, ser, tra, ele})},
      {"intersection keeps the left order", {2, I, 1}, {}, L({{"MFG", "MANUF"}, {"Agr", "AGRI"}})},
      {"relative complement", {1, RC, 2}, {}, L({ser, tra})},
      {"complement of a contained set", {1, C, LP, 1, I, 2, RP}, {}, L({ser, tra})},
      {"disjoint union", {1, D, S1, D, S2}, {"new", "NEW2"}, L({agr, mfg, ser, tra, {"new", "new"}, {"NEW2", "NEW2"}})},
      {"equal precedence from the left", {1, U, 2, I, 3}, {}, L({ser, ele})},
      {"parentheses", {1, U, LP, 2, I, 3, RP}, {}, L({agr, mfg, ser, tra, ele})},
      {"nested parentheses", {LP, LP, 3, RP, RP}, {}, L({{"ser", "Serv"}, {"ele", "Elec"}})},
      {"singletons among operators", {S1, U, 1, RC, S2}, {"tra", "MFG"}, L({{"tra", "tra"}, agr, ser})},
      {"union with an empty set", {1, U, 4}, {}, L({agr, mfg, ser, tra})},
      {"empty set first", {4, U, 3}, {}, L({{"ser", "Serv"}, {"ele", "Elec"}})},
      {"intersection with an empty set", {1, I, 4}, {}, {}},
      {"empty minus empty", {4, C, 4}, {}, {}},
      {"empty relative complement", {4, RC, 1}, {}, {}},
  };
}

// Every case in one model, under the normal stacks, two-entry stacks and
// check mode: the same results each time.
TEST(SetExpEval, ResultsUnderEveryStackSizeAndCheckMode) {
  for (const auto& [low, check] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
    Model m(low, check);
    Sets s(m);
    std::vector<std::int32_t> nums;
    const std::vector<Case> all = cases();
    // The 16 expressions become sets 5 to 20. Sharing the name "X" does no harm because terms
    // refer to sets by number. Evaluating them one after another in one model also shows that an
    // evaluation is not disturbed by what earlier ones left on the stacks.
    for (const Case& c : all) nums.push_back(m.expr("X", c.terms, c.singles));
    m.load();
    for (std::size_t k = 0; k < nums.size(); ++k) {
      const Case& c = all[k];
      const Result r = eval_mg(nums[k]);
      EXPECT_TRUE(r.doneok) << c.what;
      EXPECT_EQ(r.size, static_cast<std::int32_t>(c.want.size())) << c.what << " low=" << low << " check=" << check;
      EXPECT_EQ(r.elts, c.want) << c.what << " low=" << low << " check=" << check;
    }
  }
}

TEST(SetExpEval, LargeOperandsGrowTheStacksFromTwoEntries) {
  Model m(true, true);
  std::vector<Elt> x, y;
  const auto named = [](char c, int k) { return tf_fit(std::string(1, c).append(std::to_string(k)), 12); };
  // X is e1 to e300 and Y is E200 to E500, so 101 elements are common apart from case. The union
  // has 300 + 200 = 500 elements and removing the intersection leaves 399: e1 to e199 from X, then
  // E301 to E500 from Y.
  for (int k = 1; k <= 300; ++k) x.push_back({named('e', k), ""});
  for (int k = 200; k <= 500; ++k) y.push_back({named('E', k), ""});
  const std::int32_t a = m.set("X", x), b = m.set("Y", y);
  const std::int32_t u = m.expr("U", {LP, LP, a, RP, U, b, RP, RC, LP, a, I, b, RP});
  m.load();
  const Result r = eval_mg(u);
  ASSERT_EQ(r.size, 199 + 200);
  EXPECT_EQ(r.elts.front().s, "e1");
  EXPECT_EQ(r.elts[198].s, "e199");
  EXPECT_EQ(r.elts[199].s, "E301");
  EXPECT_EQ(r.elts.back().s, "E500");
}

TEST(SetExpEval, SizeOnlyPass) {
  Model m(false, false);
  Sets s(m);
  const std::int32_t x = m.expr("X", {1, D, 2, C, 3});
  const std::int32_t y = m.expr("Y", {1, U, 2});
  m.load();
  const Result r = eval_mg(x, true);
  EXPECT_TRUE(r.doneok);
  // A and B share two elements, so the full evaluation of this expression would fail. The
  // size-only pass just adds and subtracts the stored sizes and does not notice.
  EXPECT_EQ(r.size, 4 + 3 - 2);
  // The size of a plain union cannot be had from the two sizes alone, so "u" stops this pass with
  // status 4.
  HV_EXPECT_EXIT_CAPTURED(eval_mg(y, true), 4, "union");
  EXPECT_NE(testing_child::read_captured("union").out.find("E-When JustDoSize is true, do not expect u"),
            std::string::npos);
}

struct Failure {
  std::string tag;
  std::vector<std::int32_t> terms;
  std::vector<std::string> singles;
  std::vector<std::string> lines;  // expected in order in the output
  std::string stop;
};

// The user failures of the set builder: the report, then the stop (status 1).
TEST(SetExpEval, DisjointUnionAndComplementReportsStopTheRun) {
  // A lists agr before mfg while B lists MFG first, so the expected "MFG" in the first case ties
  // the report to the order and spelling of the right operand. For a complement, the "first set"
  // of the message is likewise the right operand, here C.
  const std::vector<Failure> failures = {
      {"disj_sets",
       {1, D, 2},
       {},
       {" %% Sorry, there was an error while working out the", "     expression for set \"BAD\".",
        " Problem forming disjoint union of sets \"A\" and \"B\"", "  since element \"MFG\" is in both sets.",
        " Maybe use operator \"UNION\" here instead of \"+\"?"},
       "E-Sets not disjoint"},
      {"disj_expr",
       {LP, 3, U, S1, RP, D, 1},
       {"zz"},
       {" Problem forming disjoint union of expressions  <(Cu\"zz\")> and",
        "  <A>  since element \"ser\" is in both sets."},
       "E-Sets not disjoint"},
      {"comp_sets",
       {1, C, 3},
       {},
       {" Problem forming complement of set \"C\" in \"A\"",
        "  since element \"ele\" is in first set above but not in second.",
        " Maybe use relative complement operator \"\\\" here instead of \"-\"?"},
       "E-Error forming set complement"},
      {"comp_expr",
       {4, C, S1},
       {"q"},
       {" Problem forming complement of expression <\"q\"> in <E>",
        "  since element \"q\" is in first expression above but not in second."},
       "E-Error forming set complement"},
  };
  for (bool check : {false, true}) {
    for (const Failure& f : failures) {
      Model m(false, check);
      Sets s(m);
      const std::int32_t x = m.expr("BAD", f.terms, f.singles);
      m.load();
      // Each child run captures its output under its tag, so the check-mode runs need tags of
      // their own.
      const std::string tag = f.tag + (check ? "_chk" : "");
      HV_EXPECT_EXIT_CAPTURED(eval_mg(x), 1, tag);
      const std::string out = testing_child::read_captured(tag).out;
      std::size_t at = 0;
      for (const std::string& line : f.lines) {
        // Each search begins where the previous line was found, which enforces the order. The
        // added newline ties the match to the end of an output line, but not to its beginning.
        const std::size_t p = out.find(line + "\n", at);
        ASSERT_NE(p, std::string::npos) << tag << ": " << line << "\n" << out;
        at = p;
      }
      EXPECT_NE(out.find(f.stop), std::string::npos) << out;
    }
  }
}

TEST(SetExpEval, DuplicatesInAnOperandAndMalformedExpressionsAreInternalErrors) {
  // Set 5 is DUP, whose "a" and "A" count as the same element. The state messages follow from the
  // position: state 1 expects an operand, so a leading "u" is refused, and state 2 follows an
  // operand, so a second value is refused and the end is accepted. These stop with status 4,
  // unlike the user failures with status 1.
  const std::vector<std::pair<std::vector<std::int32_t>, std::string>> bad = {
      {{5, U, 1}, "E-Found duplicate elements when putting set1 into hash table"},
      {{1, I, 5}, "E-Found duplicate elements when putting set2 into hash table"},
      {{1, RC, 5}, "E-Found duplicate elements in set after complement operator"},
      {{1, U}, "E-Expect STATE=2 at end of expression"},
      {{U, 1}, "E-Unexpected OP in state 1: u"},
      {{1, 2}, "E-Unexpected value in state 2"},
      {{1, -9, 2}, "E-Unexpected ThisOpInt"},
  };
  int k = 0;
  for (const auto& [terms, msg] : bad) {
    Model m(false, false);
    Sets s(m);
    m.set("DUP", {{"a", ""}, {"A", ""}});
    const std::int32_t x = m.expr("BAD", terms);
    m.load();
    const std::string tag = "bad" + std::to_string(k++);
    HV_EXPECT_EXIT_CAPTURED(eval_mg(x), 4, tag);
    EXPECT_NE(testing_child::read_captured(tag).out.find(msg), std::string::npos) << msg;
  }
}

// The extra statements' caller: elements from and to the element scratch
// file, sizes from the upper bounds, and the failures returned after the
// semantic-error report on the statement.
TEST(SetExpEval, ExtraStatementCallerUsesTheElementFile) {
  cmftest::store_lines({"model = m ;"});
  Model m(false, false);
  Sets s(m);
  const std::int32_t x = m.expr("X", {1, RC, 2});
  const std::int32_t y = m.expr("Y", {1, D, 3});
  m.load();
  Mqmgcom1& t = mqmgcom1();
  // The result is written from this record on. The known sets fill records 1 to 9, so 20 keeps the
  // output clear of the operands.
  t.stadd[static_cast<std::size_t>(x - 1)] = 20;
  // The scratch file holds the known sets' elements at their starts.
  const std::string name = (std::filesystem::path(HV_BINARY_DIR) / "setexp_eval.el2").string();
  fio::OpenSpec spec;
  spec.unit = 74;
  spec.name = name;
  spec.status = fio::Status::replace;
  spec.access = fio::Access::direct;
  spec.form = fio::Form::unformatted;
  // 12 characters of short name followed by 40 of long name.
  spec.recl = 52;
  ASSERT_EQ(fio::open(spec), 0);
  std::string e(70, ' ');
  for (std::size_t k = 0; k < dxinc3().stel.size(); ++k)
    ASSERT_EQ(fio::write_direct(74, static_cast<std::int32_t>(k + 1), dxinc3().stel[k] + dxinc3().longstel[k]), 0);
  // The tables' own names must not be used.
  for (std::string& n : dxinc3().stel) n = "WRONG       ";

  bool ok = false;
  std::string et(20, ' ');
  std::int32_t size = 0, start = 0;
  // The token position is the third character of the stored statement, which is where the report's
  // "character number 3" comes from.
  const MqStatementContext ctx{true, 7, hvcm().start(1) + 2, 1};
  mgstexp("mq", x, 74, true, false, 0, ctx, ok, et, size, start, e);
  EXPECT_TRUE(ok);
  ASSERT_EQ(size, 2);
  for (int k = 0; k < 2; ++k) {
    std::string data;
    ASSERT_EQ(fio::read_direct(74, 20 + k, data), 0);
    EXPECT_EQ(data, k == 0 ? tf_fit("ser", 12) + tf_fit("Services", 40) : tf_fit("tra", 12) + tf_fit("Trade", 40));
  }

  // The report goes to the terminal and the information file.
  reset_parser_state();
  mqpflags().semchk = true;
  const std::string infname = (std::filesystem::path(HV_BINARY_DIR) / "setexp_eval.inf").string();
  fio::OpenSpec inf;
  inf.unit = 75;
  inf.name = infname;
  inf.status = fio::Status::replace;
  ASSERT_EQ(fio::open(inf), 0);
  const std::string term = cmftest::terminal_of([&] { mgstexp("mq", y, 74, true, false, 75, ctx, ok, et, size, start, e); });
  // Closed before the file is read back below, so that the whole report is in it.
  fio::close(75, fio::Disposal::keep);
  EXPECT_FALSE(ok);
  EXPECT_EQ(std::string(tf_trim(et)), "disj union");
  // The failure comes back to the caller instead of ending the run: one semantic error is counted
  // and `hvok` is cleared.
  EXPECT_EQ(mqsdec().nsmer, 1);
  EXPECT_FALSE(mqsdec().hvok);
  EXPECT_NE(term.find("%% Semantic error in Command file statement number 1 near\n       character number 3."),
            std::string::npos)
      << term;
  const std::string written = testing_child::read_file(infname);
  EXPECT_NE(written.find("Problem forming disjoint union of sets \"A\" and \"C\"\n  since element \"ser\""),
            std::string::npos)
      << written;
  // The introductory lines of the set builder's report must not appear for this caller.
  EXPECT_EQ(written.find("Sorry"), std::string::npos);
  std::filesystem::remove(infname);
  // The size-only pass takes the sizes the extra statements keep.
  t.stszub[0] = 1;
  // A now has size 1 in `stszub` but 4 in `ssz`. The expected 1 + 2 proves that the "mq" caller
  // reads `stszub`; `ssz` would give 6. The common element "ser" causes no failure here.
  t.ssz[0] = 4;
  mgstexp("mq", y, 74, false, true, 0, ctx, ok, et, size, start, e);
  EXPECT_EQ(size, 1 + 2);
  fio::close(74, fio::Disposal::remove);
  // Clears the error count and flags that the report above left in the global parser state.
  reset_parser_state();
}

TEST(SetExpEval, RenderingAndItsBuffer) {
  Model m(false, false);
  Sets s(m);
  // Its one term and one singleton come ahead of those of X, so a rendering that ignored either
  // offset would pick up the wrong entries.
  m.expr("P", {S1}, {"p0"});
  const std::int32_t x = m.expr("X", {LP, 1, U, S1, RP, RC, S2, I, 3}, {"first", "Second"});
  m.load();
  const std::int32_t whole = 2;  // after the one set term and the singleton of P
  std::string text(40, ' '), e(70, ' ');
  bool isset = true;
  mgstexp1(whole, 1, whole, whole + 8, mqmgcom1().mmnst, mqmgcom1().stnam, isset, text, e);
  EXPECT_EQ(std::string(tf_trim(text)), "(Au\"first\")\\\"Second\"iC");
  EXPECT_FALSE(isset);
  // A stretch after the first singleton takes the second's name.
  mgstexp1(whole, 1, whole + 6, whole + 6, mqmgcom1().mmnst, mqmgcom1().stnam, isset, text, e);
  EXPECT_EQ(std::string(tf_trim(text)), "\"Second\"");
  EXPECT_FALSE(isset);
  // Position 8 of X is the term for C, a lone set, the one kind of range that sets `isset`. The
  // singleton just before did not.
  mgstexp1(whole, 1, whole + 8, whole + 8, mqmgcom1().mmnst, mqmgcom1().stnam, isset, text, e);
  EXPECT_TRUE(isset);
  // Eight characters hold "(Au" but not the quoted "first" after it: 3 + 7 = 10, the length given
  // in the message. The overflow stops the run rather than cutting the text short.
  std::string small(8, ' ');
  HV_EXPECT_EXIT_CAPTURED(
      mgstexp1(whole, 1, whole, whole + 8, mqmgcom1().mmnst, mqmgcom1().stnam, isset, small, e), 4, "buf");
  const std::string out = testing_child::read_captured("buf").out;
  EXPECT_NE(out.find("ExpLen=10, LenOutputString=8"), std::string::npos) << out;
  EXPECT_NE(out.find("E-ThisExpression not long enough"), std::string::npos);
  (void)x;
}

}  // namespace
}  // namespace hv
