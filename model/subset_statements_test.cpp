// SUBSET statements, the checks of set-mapping values and of left-hand-side
// mappings on tables made in code: the pass rule, maps by names and along
// chains, intertemporal offsets, the texts and statuses of every stop, and
// the subset relation and positions they rest on.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/array_pos.h"
#include "model/coef_tables.h"
#include "model/engine_counts.h"
#include "model/formula_tables.h"
#include "model/lhs_map_collisions.h"
#include "model/map_checks.h"
#include "model/mapping_range_checks.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/model_state_test_support.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/statement_groups.h"
#include "model/subset_map_cache.h"
#include "model/subset_map_store.h"
#include "model/subset_relation.h"
#include "model/subset_statements.h"
#include "sys/switches.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;
using SV = std::vector<std::string>;

std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

// Values of the set mappings by coefficient number, kept outside the fixture so that the ssctp
// callback can reach them without capturing it.
std::map<std::int32_t, IV>& arrays() {
  static std::map<std::int32_t, IV> a;
  return a;
}

// Builds sets, statements and mappings directly in the global tables, so a test needs no Table
// file. The add functions return 1-based numbers, which later calls take as arguments.
class SubsetStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    hvseha("off", e_);
    // Several tests call SetUp again for each case, so the old tables must go before the preparing
    // calls below; allssm "p", for one, stops on a store still held.
    model_state::reset_model_tables();
    reset_engine_counts();
    // Statements and mappings are carried out or checked once a run. Without this reset, a later
    // case that reuses statement 1 would be skipped.
    reset_map_checks();
    reset_ss_info();
    psimmod1() = Psimmod1();
    // Together with prelim and dopre set below, this is the later pass in which ordinary SUBSET
    // statements are carried out.
    mgrun1().fstpas = false;
    mgdebg() = Mgdebg();
    allst("p", 20, e_);
    allss("p", 10, e_);
    allig(40, e_);
    allel("p", 400, e_);
    allssm("p", 1, e_);
    allcs(10, e_);
    allfm(10, e_);
    Mqmgcom1& m = mqmgcom1();
    // The formula helper keeps argument sets from entry 20 on, so the table needs room beyond
    // that.
    if (m.csstn.size() < 40) m.csstn.resize(40);
    // The coefficients start as 'r' and named C1 to C10; the mapping helper turns the ones it uses
    // into 'i' and may rename them.
    for (std::size_t c = 0; c < 10; ++c) {
      m.csmptp[c] = "? ";
      m.cstp[c] = 'r';
      m.csnam[c] = tf_fit("C" + std::to_string(c + 1), 12);
    }
    dxinc1().prelim = true;
    dxinc1().dopre = true;
    // Names of indices 1 to 3, as they appear in the collision reports.
    dxinc5().innam = {tf_fit("i", 12), tf_fit("j", 12), tf_fit("k", 12)};
    arrays().clear();
    // Looks the values up afresh at each call, so a test can replace a mapping's values between
    // two checks and the new ones are seen.
    model_callbacks().ssctp = [](std::int32_t csno, Tpcsvcrpointers&, Tpcsvcdpointers&, Tpcsvcipointers& ip,
                                 std::string&) { ip.pivalues[0].data = arrays()[csno].data(); };
  }
  std::int32_t add_set(const std::string& name, const SV& elements, char tp = 'n') {
    Mqmgcom1& m = mqmgcom1();
    // k is the 0-based slot, while numst after the increment is the set's 1-based number that is
    // returned.
    const auto k = static_cast<std::size_t>(m.numst++);
    m.stnam[k] = tf_fit(name, 12);
    m.sttp[k] = tp;
    m.ssz[k] = static_cast<std::int32_t>(elements.size());
    // The elements go one after another into STEL, and stadd keeps the 1-based position of the
    // first. An empty set takes no room.
    m.stadd[k] = next_el_;
    m.stelst[k] = 'k';
    m.stelstorig[k] = 'k';
    m.stvodurar[k] = 'n';
    for (const std::string& e : elements) dxinc3().stel[at(next_el_++)] = tf_fit(e, 12);
    return m.numst;
  }
  // A set of n elements "e1" .. "en".
  std::int32_t add_numbered(const std::string& name, std::int32_t n, const std::string& stem = "e") {
    SV el;
    for (std::int32_t i = 1; i <= n; ++i) el.push_back(stem + std::to_string(i));
    return add_set(name, el);
  }
  std::int32_t add_group(const std::string& kind, std::int32_t tbn, char vodurar = 'n') {
    Mqmgcom1& m = mqmgcom1();
    const auto g = static_cast<std::size_t>(m.numig++);
    m.igtp[g] = kind;
    m.igtbn[g] = tbn;
    m.igvodurar[g] = vodurar;
    // Gives statement 1 line number 10, which the golden collision report quotes.
    m.iglno[g] = 10 * m.numig;
    return m.numig;
  }
  // A SUBSET statement; returns its statement number.
  std::int32_t add_subset(std::int32_t small, std::int32_t big, char kind = 'e', char vodurar = 'n') {
    Mqmgcom1& m = mqmgcom1();
    const auto s = static_cast<std::size_t>(m.numss++);
    m.ssltsn[s] = small;
    m.ssbgsn[s] = big;
    m.sstp[s] = kind;
    m.ssvodurar[s] = vodurar;
    // A start of 0 means no stretch is reserved, so mgniss reserves one when its pass comes.
    m.ssmpst[s] = 0;
    return add_group("ss", m.numss, vodurar);
  }
  // Makes coefficient c an allocated integer mapping with one index from dom to cod. With tp "o "
  // the mapping is also checked to be onto, with "? " it is not.
  void mapping(std::int32_t c, std::int32_t dom, std::int32_t cod, const IV& values, const char* tp = "? ",
               const std::string& name = "") {
    Mqmgcom1& m = mqmgcom1();
    m.numcs = std::max(m.numcs, c);
    m.csmpdm[at(c)] = dom;
    m.csmpcd[at(c)] = cod;
    m.cstp[at(c)] = 'i';
    m.csnind[at(c)] = 1;
    m.csmptp[at(c)] = tp;
    if (!name.empty()) m.csnam[at(c)] = tf_fit(name, 12);
    arrays()[c] = values;
    m.csisallocated[at(c)] = true;
  }
  // Reads back the stretch of subset s. The subset must have a start of at least 1, since the
  // index is taken from it.
  IV map_of(std::int32_t s) const {
    const Mqmgcom1& m = mqmgcom1();
    IV v;
    for (std::int32_t i = 0; i < m.ssz[at(m.ssltsn[at(s)])]; ++i)
      v.push_back(static_cast<std::int32_t>(dxinc6().ssmp[static_cast<std::size_t>(m.ssmpst[at(s)] - 1 + i)]));
    return v;
  }
  static std::string out_of(const std::function<void()>& f) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
  }
  static std::string captured(const std::string& tag) { return testing_child::read_captured(tag).out; }
  // Next free 1-based position in STEL. SetUp does not turn it back, so sets made in later cases
  // of one test take later positions.
  std::int32_t next_el_ = 1;
  std::string e_ = std::string(70, ' ');
};

// ---- SUBSET statements ------------------------------------------------------

TEST_F(SubsetStatements, PassRuleCarriesAStatementOutOnceInItsPass) {
  struct Case {
    char vodurar;
    bool fstpas, dopre, prelim, pass2, done;
  };
  // The last flag is the expected outcome. In the second row dopre is set without prelim, so even
  // the first pass leaves the statement; in the last row a 'y' statement runs through pass2 alone.
  const std::vector<Case> cases = {
      {'n', true, true, true, false, true},    {'n', true, true, false, false, false},
      {'n', true, false, false, false, true},  {'n', false, true, true, false, true},
      {'n', false, false, false, false, false}, {'n', false, true, false, false, false},
      {'y', true, false, false, false, false}, {'y', false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.vodurar) + (c.fstpas ? "F" : "-") + (c.dopre ? "D" : "-") + (c.prelim ? "P" : "-") + (c.pass2 ? "2" : "-"));
    SetUp();
    const std::int32_t big = add_set("ALLCOM", {"a", "b", "c"});
    const std::int32_t small = add_set("COM", {"c", "a"});
    const std::int32_t ig = add_subset(small, big, 'e', c.vodurar);
    mgrun1().fstpas = c.fstpas;
    psimmod1().vodurarpass2 = c.pass2;
    dxinc1().dopre = c.dopre;
    dxinc1().prelim = c.prelim;
    // With neither prelim nor pass2 set, mgniss reserves nothing, so the test supplies the start
    // and the two entries in use itself.
    mqmgcom1().ssmpst[0] = c.prelim || c.pass2 ? 0 : 1;
    if (!c.prelim && !c.pass2) dxinc6().nssmp = 2, allssm("d", 2, e_);
    const std::string out = out_of([&] { mgniss(ig, e_); });
    EXPECT_EQ(out, c.done ? " 'COM' as a subset of 'ALLCOM'\n" : "");
    EXPECT_EQ(dict_str_int_haskey(map_checks(), map_check_key_statement(ig)), c.done);
    if (c.done) {
      // "c" and "a" are elements 3 and 1 of ALLCOM.
      EXPECT_EQ(map_of(1), (IV{3, 1}));
    }
    // A second pass prints and changes nothing.
    dxinc6().ssmp[0] = 99;
    EXPECT_EQ(out_of([&] { mgniss(ig, e_); }), c.done ? "" : out);
    EXPECT_EQ(dxinc6().ssmp[0], 99);
  }
}

TEST_F(SubsetStatements, ChainsAndEmptySetsInTheStore) {
  const std::int32_t c = add_numbered("C", 6);
  const std::int32_t b = add_set("B", {"e5", "e2", "e6", "e1"});
  const std::int32_t a = add_set("A", {"e1", "e6"});
  const std::int32_t none = add_set("NONE", {});
  // A in B, B in C, and A in C by way of the other two. The third rests on the maps of the first
  // two, so those must be carried out before it.
  const std::int32_t g1 = add_subset(a, b), g2 = add_subset(b, c), g3 = add_subset(a, c, 's');
  const std::int32_t g4 = add_subset(none, c);
  const std::int32_t g5 = add_subset(b, c, 's');
  for (std::int32_t g : {g1, g2, g3}) mgniss(g, e_);
  EXPECT_EQ(map_of(1), (IV{4, 3}));
  EXPECT_EQ(map_of(2), (IV{5, 2, 6, 1}));
  // Element 1 of A goes to 4 in B and then 1 in C; element 2 goes to 3 and then 6.
  EXPECT_EQ(map_of(3), (IV{1, 6}));
  const std::int64_t used = dxinc6().nssmp;
  mgniss(g4, e_);
  // The empty set gets the next free start but takes no entry. The capacity must still reach that
  // start.
  EXPECT_EQ(mqmgcom1().ssmpst[3], used + 1);
  EXPECT_EQ(dxinc6().nssmp, used);
  EXPECT_GE(dxinc6().dssmp, used + 1);
  // Kind "s" over a directly declared pair is an internal stop.
  HV_EXPECT_EXIT_CAPTURED(mgniss(g5, e_), 4, "level");
  EXPECT_NE(captured("level").find("E-Expect LEVEL>1 ThisSSTP=\"s\" case"), std::string::npos);
}

TEST_F(SubsetStatements, IntertemporalOffsetsAndTheirStops) {
  struct Case {
    const char* tag;
    char elst;
    SV big, small;
    std::int32_t ist_small, ist_big, nsmall, nbig;
    std::int64_t ssios;
    int code;
    std::vector<std::string> texts;
  };
  // The 'f' cases go by element names and the 'i' cases by starts and sizes. "fits" has offset 2 -
  // 0 = 2 and ends at 2 + 3 = 5, the size of B; "first" has offset 0 - 1 = -1; "last" would end at
  // 3 + 3 = 6.
  const std::vector<Case> cases = {
      {"names", 'f', {"y1", "y2", "y3", "y4"}, {"Y2", "y3"}, 0, 0, 0, 0, 1, 0, {}},
      {"gap", 'f', {"y1", "y2", "y3", "y4"}, {"y1", "y3"}, 0, 0, 0, 0, 0, 1,
       {"  Intertemporal set S is not a subset of intertemporal set B.\n  The elements of S have gaps or do not respect "
        "the order of B.\n",
        "[TopicID:hvd2.7.2.1]", "E-Not an intertemporal subset"}},
      {"fits", 'i', {}, {}, 2, 0, 3, 5, 2, 0, {}},
      {"first", 'i', {}, {}, 0, 1, 2, 5, 0, 1, {"  The first element of 'S' is not in 'B'.\n", "E-Not a subset"}},
      {"last", 'i', {}, {}, 3, 0, 3, 5, 0, 1, {"  The last element of 'S' is not in 'B'.\n", "E-Not a subset"}},
      {"elst", 'x', {}, {}, 0, 0, 0, 0, 0, 4, {"E-Unexpected ELST:x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SetUp();
    const std::int32_t big = add_set("B", c.big, 'i'), small = add_set("S", c.small, 'i');
    Mqmgcom1& m = mqmgcom1();
    // The cases without names give the sizes directly, since add_set has set them to 0.
    if (c.big.empty()) m.ssz[at(big)] = c.nbig, m.ssz[at(small)] = c.nsmall;
    m.stist[at(small)] = c.ist_small;
    m.stist[at(big)] = c.ist_big;
    // mgiss chooses its method by stelstorig, which add_set has filled with 'k'.
    m.stelstorig[at(small)] = c.elst;
    const std::int32_t ig = add_subset(small, big, 'e');
    if (c.code == 0) {
      EXPECT_EQ(out_of([&] { mgiss(ig, e_); }), " 'S' as a subset of 'B'\n");
      EXPECT_EQ(m.ssios[0], c.ssios);
      continue;
    }
    HV_EXPECT_EXIT_CAPTURED(mgiss(ig, e_), c.code, c.tag);
    const std::string out = captured(c.tag);
    for (const std::string& t : c.texts) EXPECT_NE(out.find(t), std::string::npos) << out;
  }
}

TEST_F(SubsetStatements, RunningNumbersOfNonVoduRarItems) {
  // Starts at -1, so an entry that mgords left unwritten would show.
  IV ord(3, -1);
  const std::vector<char> flags{'n', 'y', 'n'};
  mgords(3, 3, flags, ord, e_);
  EXPECT_EQ(ord, (IV{1, 0, 2}));
}

// ---- set-mapping checks --------------------------------------------------------

TEST_F(SubsetStatements, MappingRangeAndOntoChecks) {
  const std::int32_t dom = add_numbered("DOM", 3, "d");
  const std::int32_t cod = add_numbered("COD", 3, "c");
  const std::int32_t nameless = add_numbered("NN", 3, "n");
  // A set without 'k' here has its elements reported by number instead of by name, which the
  // "bynumber" case expects.
  mqmgcom1().stelst[at(nameless)] = 'u';
  struct Case {
    const char* tag;
    IV values;
    const char* tp;
    std::int32_t cod;
    int code;
    std::string text;
  };
  // In "range" the values 0 and 4 are both reported before the stop. In "byname" nothing reaches
  // element 2 of COD, and in "bynumber" elements 1 and 2 are both missed.
  const std::vector<Case> cases = {
      {"good", {3, 1, 2}, "o ", cod, 0, ""},
      {"notonto-ok", {1, 1, 3}, "? ", cod, 0, ""},
      {"range", {0, 3, 4}, "o ", cod, 1,
       " \n  %% The value 0 in position 1 of set mapping 'MAP1'\n      is out of range.\n"
       "  (This value should be between 1 and 3.)\n \n  %% The value 4 in position 3 of set mapping 'MAP1'\n"
       "      is out of range.\n  (This value should be between 1 and 3.)\n"},
      {"byname", {1, 1, 3}, "o ", cod, 1,
       " \n  %% Set mapping \"MAP1\" is not onto since nothing from\n   set \"DOM\" maps onto element \"c2\" of set "
       "\"COD\".\n"},
      {"bynumber", {3, 3, 3}, "o ", nameless, 1,
       " \n  %% Set mapping \"MAP1\" is not onto since nothing from\n   set \"DOM\" maps onto element number 1 of set "
       "\"NN\".\n  %% Set mapping \"MAP1\" is not onto since nothing from\n   set \"DOM\" maps onto element number 2 "
       "of set \"NN\".\n"},
      {"ontoch", {1, 2, 3}, "x ", cod, 4, "E-Unexpected ONTOCH: x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Each case reuses mapping 1, which would otherwise count as checked once a case had passed.
    reset_map_checks();
    mapping(1, dom, c.cod, c.values, c.tp, "MAP1");
    if (c.code == 0) {
      EXPECT_EQ(out_of([&] { mgchmr(1, 1, e_); }), "");
      // Once checked, a mapping is not checked again whatever its values,
      // and its key is no statement's key.
      arrays()[1] = {0, 0, 0};
      EXPECT_EQ(out_of([&] { mgchmr(1, 1, e_); }), "");
      EXPECT_FALSE(dict_str_int_haskey(map_checks(), map_check_key_statement(1)));
      continue;
    }
    // Not checked while dothis is 0, and so still checked afterwards.
    mgchmr(0, 1, e_);
    HV_EXPECT_EXIT_CAPTURED(mgchmr(1, 1, e_), c.code, c.tag);
    const std::string out = captured(c.tag);
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    if (c.code == 1 && std::string(c.tag) != "range") {
      EXPECT_NE(out.find("E-Mapping MAP1         is not onto"), std::string::npos) << out;
    }
    if (std::string(c.tag) == "range") {
      EXPECT_NE(out.find("E-Set mapping goes out of range"), std::string::npos);
    }
  }
}

// ---- left-hand-side mapping collisions -----------------------------------------

// Formula 1 (statement `ig`) with coefficient `lhs` over args, each
// {nmaps..., code, start, set} as the record holds it.
struct Lhs {
  std::vector<std::pair<std::int32_t, std::int32_t>> all;  // (index, set)
  std::int32_t csno;
  // {1, 1} is mapping 1 applied to index 1, as in M(i), while {1} is index 1 with no mapping.
  std::vector<IV> args;  // per argument: mapping numbers, then code
};

class LhsCollisions : public SubsetStatements {
 protected:
  // Writes the record in order: the number of indices with an (index, set) pair for each, the
  // coefficient, then for each argument its mapping count, the mappings, the code and the set. One
  // index and one mapped argument give 1, 1, dom, csno, 1, 1, 0, 1, 0, cod, so the argument's
  // mapping count is at [4].
  std::int32_t formula(const Lhs& f, const IV& argsets) {
    Mqmgcom1& m = mqmgcom1();
    IV rec{static_cast<std::int32_t>(f.all.size())};
    for (auto [i, s] : f.all) rec.insert(rec.end(), {i, s});
    rec.push_back(f.csno);
    for (std::size_t a = 0; a < f.args.size(); ++a) {
      const IV& arg = f.args[a];
      // The last entry of an argument is its code, so the mappings number one less than the
      // entries.
      rec.push_back(static_cast<std::int32_t>(arg.size() - 1));
      for (std::size_t k = 0; k + 1 < arg.size(); ++k) rec.insert(rec.end(), {arg[k], 0});
      rec.insert(rec.end(), {arg.back(), 0, argsets[a]});
    }
    m.fmlhsmapinfo = rec;
    m.fmsizelhsmapinfo[0] = static_cast<std::int32_t>(rec.size());
    m.numcs = std::max(m.numcs, f.csno);
    m.csnind[at(f.csno)] = static_cast<std::int32_t>(argsets.size());
    // Entries from 20 on hold the sets of the coefficient's arguments, one after another.
    m.csstnp[at(f.csno)] = 20;
    for (std::size_t a = 0; a < argsets.size(); ++a) m.csstn[at(20 + static_cast<std::int32_t>(a))] = argsets[a];
    m.csnam[at(f.csno)] = tf_fit("X", 12);
    return add_group("fm", 1);
  }
};

TEST_F(LhsCollisions, GoldenReports) {
  struct Case {
    const char* tag;
    std::int32_t n;  // size of the index set
    IV m;            // values of M
    std::string golden;
  };
  // Seven elements, d1 to d7, land on e1. The report lists five of them and counts the other 2.
  IV seven{1, 1, 1, 1, 1, 1, 1, 2};
  IV twelve;
  // Gives 1, 1, 2, 2 and so on to 12, 12, so that d1 and d2 share e1, and d19 and d20 share e10.
  // Ten of the twelve patterns are listed, and the last two account for the 4 collisions left
  // over.
  for (std::int32_t p = 1; p <= 12; ++p) twelve.insert(twelve.end(), {p, p});
  const std::vector<Case> cases = {
      {"twoone", 3, {3, 3, 1},
       " \n  %% The set mappings on LHS of Formula for \"X\" at\n    line number 10 lead to multiple values assigned to "
       "the component.\n    Below is a detailed description of the encountered collisions\n  \n"
       "    Found problem for LHS mapping at indices marked with '?':\n    X(M(i))\n        ?\n \n"
       "    The following index patterns were produced by the following values of index \"i\":\n \n"
       "    i = \"d1\"            --->  \"e3\"\n    i = \"d2\"            --->  \"e3\"\n \n"
       " (ERROR RETURN FROM ROUTINE:MGCHFMLHSMAP)\n"},
      {"seven", 8, seven,
       "    i = \"d5\"            --->  \"e1\"\n    2 more collisions have been found for this pattern but are not "
       "shown here\n \n (ERROR"},
      {"twelve", 24, twelve,
       "    i = \"d19\"           --->  \"e10\"\n    i = \"d20\"           --->  \"e10\"\n \n"
       "    4 more Collisions were found for this index but are not shown here\n \n (ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SetUp();
    const std::int32_t dom = add_numbered("D", c.n, "d");
    const std::int32_t cod = add_numbered("E", 12, "e");
    mapping(1, dom, cod, c.m, "? ", "M");
    // The formula's coefficient is number 2 because number 1 is the mapping M.
    const std::int32_t ig = formula({{{1, dom}}, 2, {{1, 1}}}, {cod});
    HV_EXPECT_EXIT_CAPTURED(mgchfmlhsmap(ig, e_), 1, c.tag);
    const std::string out = captured(c.tag);
    EXPECT_NE(out.find(c.golden), std::string::npos) << out;
    EXPECT_NE(out.find("E-Repeated index in mapping on LHS leads to ambiguous expression"), std::string::npos);
  }
}

TEST_F(LhsCollisions, GroupsAreArgumentsOfOneIndexWhereverTheyStand) {
  struct Case {
    const char* tag;
    std::vector<IV> args;
    IV m, n;
    bool stops;
  };
  // Index 1 "i" over D, index 2 "j" over D; M, N map D to E.
  const std::vector<Case> cases = {
      {"one-to-one", {{1, 1}}, {2, 1, 3}, {1, 2, 3}, false},
      {"X(i,M(i))", {{1}, {1, 1}}, {1, 1, 2}, {1, 2, 3}, false},
      {"X(M(i),i)", {{1, 1}, {1}}, {1, 1, 2}, {1, 2, 3}, false},
      {"X(M(i),N(j))", {{1, 1}, {2, 2}}, {1, 2, 3}, {1, 1, 2}, true},
      {"fixed and other index", {{-1}, {1003}}, {1, 1, 1}, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SetUp();
    const std::int32_t dom = add_numbered("D", 3, "d");
    const std::int32_t cod = add_numbered("E", 3, "e");
    mapping(1, dom, cod, c.m, "? ", "M");
    mapping(2, dom, cod, c.n, "? ", "N");
    // An unmapped index ranges over its own set.
    IV argsets;
    // A lone code of 1 or 2 is a plain index over D. Mapped arguments and other codes belong to E.
    for (const IV& a : c.args) argsets.push_back(a.size() == 1 && a[0] >= 1 && a[0] <= 2 ? dom : cod);
    const std::int32_t ig = formula({{{1, dom}, {2, dom}}, 3, c.args}, argsets);
    if (!c.stops) {
      EXPECT_EQ(out_of([&] { mgchfmlhsmap(ig, e_); }), "");
      // Checked once a run, whatever the mappings hold later.
      arrays()[1] = {1, 1, 1};
      arrays()[2] = {1, 1, 1};
      EXPECT_EQ(out_of([&] { mgchfmlhsmap(ig, e_); }), "");
      continue;
    }
    HV_EXPECT_EXIT_CAPTURED(mgchfmlhsmap(ig, e_), 1, "group");
    const std::string out = captured("group");
    EXPECT_NE(out.find("    X(M(i),N(j))\n             ?\n"), std::string::npos) << out;
    EXPECT_NE(out.find("values of index \"j\""), std::string::npos) << out;
  }
}

// The record comes from the Table file: counts that run past it are
// damage to the file.
TEST_F(LhsCollisions, RecordCountsBeyondTheRecordAreDataErrors) {
  const std::int32_t dom = add_numbered("D", 3, "d");
  const std::int32_t cod = add_numbered("E", 3, "e");
  mapping(1, dom, cod, {1, 2, 3}, "? ", "M");
  const std::int32_t ig = formula({{{1, dom}}, 2, {{1, 1}}}, {cod});
  mqmgcom1().fmlhsmapinfo[4] = 60;  // NMAP of the one argument
  HV_EXPECT_EXIT_CAPTURED(mgchfmlhsmap(ig, e_), 1, "nmap");
  EXPECT_NE(captured("nmap").find(": header \"FMLM\": Too many set mappings)"), std::string::npos);
  // Put back, so that the size alone is wrong in the second part: the record has 10 entries and is
  // declared to have 5.
  mqmgcom1().fmlhsmapinfo[4] = 1;
  mqmgcom1().fmsizelhsmapinfo[0] = 5;
  HV_EXPECT_EXIT_CAPTURED(mgchfmlhsmap(ig, e_), 1, "short");
  EXPECT_NE(captured("short").find("(E-Corrupted data: "), std::string::npos);
  EXPECT_NE(captured("short").find(": header \"FMLM\": FMLHSMAPINFO record too short)"), std::string::npos);
}

// A fixed element of the left-hand side is minus its number in its set:
// 0, the least 4-byte integer (whose minus is no number) and an element
// past the set's size are damage to the file, not an index.
TEST_F(LhsCollisions, FixedElementsOutsideTheirSetAreDataErrors) {
  for (const std::int32_t code : {0, std::numeric_limits<std::int32_t>::min(), -4}) {
    SCOPED_TRACE(code);
    SetUp();
    const std::int32_t dom = add_numbered("D", 3, "d");
    const std::int32_t cod = add_numbered("E", 3, "e");
    // The first argument is the plain index 1, which is in order, so the stop comes from the code
    // of the second. E has three elements, which puts -4 one past its end.
    const std::int32_t ig = formula({{{1, dom}}, 2, {{1}, {code}}}, {dom, cod});
    HV_EXPECT_EXIT_CAPTURED(mgchfmlhsmap(ig, e_), 1, "element");
    EXPECT_NE(captured("element").find(": header \"FMLM\": FMLHSMAPINFO element out of range)"), std::string::npos)
        << captured("element");
  }
}

// ---- the subset relation and positions -------------------------------------------

TEST_F(SubsetStatements, SubsetRelationStackOffsetAndCapacity) {
  // Set 1 lies in 2, 2 in 3 and 3 in 4, so 1 in 4 can be shown only by the chain of three
  // declarations.
  const IV lt{1, 2, 3}, bg{2, 3, 4};
  IV dec(10, 0);
  bool answer = false;
  std::int32_t level = 0;
  mqsmis(1, 4, false, 3, lt, bg, answer, level, 10, "DEC", 5, dec, e_);
  EXPECT_TRUE(answer);
  EXPECT_EQ(level, 3);
  // The chain starts after the 5 entries that the offset skips.
  EXPECT_EQ(IV(dec.begin() + 5, dec.begin() + 8), (IV{1, 2, 3}));
  // The third level needs stack entry 5 + 3 = 8, beyond the capacity of 7, although the vector
  // itself has room for 10.
  HV_EXPECT_EXIT_CAPTURED(mqsmis(1, 4, false, 3, lt, bg, answer, level, 7, "DEC", 5, dec, e_), 4, "cap");
  // SSVODURAR made by the search has room for every subset of the tables.
  mqmgcom1().ssvodurar.clear();
  // The room of the tables, 10, is larger than the 3 declarations searched, and the flag table
  // must take the larger number.
  mqmgcom1().mmnss = 10;
  mqsmis(1, 4, true, 3, lt, bg, answer, level, 10, "DEC", 0, dec, e_);
  EXPECT_EQ(mqmgcom1().ssvodurar.size(), 10u);
}

TEST_F(SubsetStatements, IncrementalBasesAndFourByteFormMatchOverRandomNests) {
  // A fixed seed, so the same 200 nests come up in each run.
  std::mt19937 rng(41);
  for (int t = 0; t < 200; ++t) {
    const std::int32_t nd = 1 + static_cast<std::int32_t>(rng() % 6);
    std::array<std::int64_t, 15> d, a, mult;
    // Dimensions beyond nd stay at size 1 and position 1.
    d.fill(1);
    a.fill(1);
    for (std::int32_t k = 0; k < nd; ++k) d[at(k + 1)] = 1 + rng() % 5;
    hvcmultarr(nd, d, mult, e_);
    std::array<std::int64_t, 16> base{};
    // Runs from the last dimension to the first, choosing each position just before the base for
    // that level is worked out. After k = 1, base[0] covers the whole nest.
    for (std::int32_t k = nd; k >= 1; --k) {
      a[at(k)] = 1 + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(d[at(k)]));
      hvcbpbase(k, nd, a, mult, base);
    }
    std::int64_t p8 = 0;
    hvarrposi8(nd, 15, a, d, p8, e_);
    // base counts from 0 and hvarrposi8 from 1.
    EXPECT_EQ(base[0] + 1, p8);
    std::array<std::int32_t, 15> a4, d4;
    for (std::size_t k = 0; k < 15; ++k) a4[k] = static_cast<std::int32_t>(a[k]), d4[k] = static_cast<std::int32_t>(d[k]);
    std::int32_t p4 = 0;
    hvarrposi4(nd, 15, a4, d4, p4, e_);
    EXPECT_EQ(p4, p8);
  }
  // Near the top of the 4-byte range the two forms still agree.
  const std::array<std::int32_t, 2> big4{46340, 46340}, at4{46340, 46340};
  const std::array<std::int64_t, 2> big8{46340, 46340}, at8{46340, 46340};
  std::int32_t p4 = 0;
  std::int64_t p8 = 0;
  hvarrposi4(2, 2, at4, big4, p4, e_);
  hvarrposi8(2, 2, at8, big8, p8, e_);
  EXPECT_EQ(p4, p8);
  EXPECT_EQ(p8, 46340LL * 46340LL);
}

}  // namespace
}  // namespace hv
