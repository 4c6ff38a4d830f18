// Subsets and set mappings on tables made in code: the subset relation,
// the subset checks by elements, numbers and complements, the to-do flags
// of a pass, projection mappings, the subset-map cache, mapping values
// read as names, and the writers of sets and mappings read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "model/coef_tables.h"
#include "model/engine_counts.h"
#include "model/engine_stores.h"
#include "model/formula_tables.h"
#include "model/io_tables.h"
#include "model/map_checks.h"
#include "model/mapping_values.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/model_state_test_support.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/pass_todo.h"
#include "model/projection_map.h"
#include "model/set_tables.h"
#include "model/statement_groups.h"
#include "model/subset_checks.h"
#include "model/subset_map_cache.h"
#include "model/subset_map_store.h"
#include "model/subset_relation.h"
#include "model/subset_statements.h"
#include "sys/open.h"
#include "sys/switches.h"
#include <functional>
#include "model/write_sets.h"
#include "sys/filetest_support.h"
#include "sys/fileio.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;
using SV = std::vector<std::string>;

// The engine tables count sets, elements and coefficients from 1, while the vectors count from 0.
// A number of 1 gives index 0; a number of 0 would wrap round to the largest size_t, so n must be
// at least 1.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Holds the integer values of the coefficients, keyed by coefficient number, where the engine
// would keep them in its own storage. It is reached through a function so that the captureless
// callbacks set in SetUp can use it. A lookup with operator[] makes an empty vector for a number
// not seen before.
std::map<std::int32_t, IV>& arrays() {
  static std::map<std::int32_t, IV> a;
  return a;
}

// Fixture that builds the engine's global tables by hand. The helpers append to those tables and
// return one-based numbers, and the tests pass these on to the engine routines. Since the tables
// are global, SetUp has to bring them back to a known state before a test adds anything.
class Subsets : public filetest::FileTest {
 protected:
  // The order matters: resets come first, then the tables get their room, and then the fields are
  // filled by index. The add helpers below do not enlarge the tables, so a test that declares more
  // sets, subsets or groups must raise the sizes given here.
  void SetUp() override {
    FileTest::SetUp();
    model_state::start_switched_run(e_);
    model_state::reset_model_tables();
    reset_engine_counts();
    reset_map_checks();
    reset_ss_info();
    psimmod1() = Psimmod1();
    // Together with prelim set to true further down, this puts the run in the preliminary pass.
    // Tests of a later pass switch these two flags themselves.
    mgrun1().fstpas = false;
    mgdebg() = Mgdebg();
    allst("p", 20, e_);
    allss("p", 10, e_);
    allig(20, e_);
    allrig(100, e_);
    allel("p", 200, e_);
    allssm("p", 1, e_);
    allcs(10, e_);
    allcss(10, e_);
    allfm(10, e_);
    mgalwr(10, e_);
    mgalrd(20, e_);
    allfl(5, e_);
    Mqmgcom1& m = mqmgcom1();
    // Gives the ten coefficients allocated above neutral values: real, not a mapping, no RAS and
    // no random, named C1 to C10. A test then sets just the fields it is about. The write-table
    // fields are filled in the same loop because they also have ten places.
    for (std::size_t c = 0; c < 10; ++c) {
      m.csvodurar[c] = 'n';
      m.csmptp[c] = "  ";
      m.cstp[c] = 'r';
      std::string name = "C";
      name += std::to_string(c + 1);
      m.csnam[c] = tf_fit(name, 12);
      m.fmhasras[c] = m.fmhasrandom[c] = 'n';
      m.wrtabletype[c] = 'n';
      m.wrvltp[c] = 'c';
    }
    dxinc1().prelim = true;
    arrays().clear();
    // Hands the engine a pointer straight into the vector of coefficient csno, so what the engine
    // stores can be checked through arrays(). The pointer holds until that vector is given a new
    // size or a new buffer.
    model_callbacks().ssctp = [](std::int32_t csno, Tpcsvcrpointers&, Tpcsvcdpointers&, Tpcsvcipointers& ip,
                                 std::string&) { ip.pivalues[0].data = arrays()[csno].data(); };
    // Allocation takes the length from the size of the mapping's domain set and fills with zeros,
    // so csmpdm must be set before it runs. For a mapping over DOM with three elements it gives
    // {0, 0, 0}; values stored earlier are lost.
    model_callbacks().ssal1c = [](bool, bool, std::int32_t csno, std::span<const std::int32_t>, std::string&) {
      arrays()[csno].assign(static_cast<std::size_t>(mqmgcom1().ssz[at(mqmgcom1().csmpdm[at(csno)])]), 0);
    };
  }
  void TearDown() override {
    model_callbacks().ssal1c = nullptr;
    FileTest::TearDown();
  }
  // A set with known elements placed after the sets before it.
  std::int32_t add_set(const std::string& name, const SV& elements, char tp = 'n') {
    // The old value of numst is the zero-based place and the raised value is the one-based number
    // that is returned. Elements of all sets lie one after another in stel: after a set of four
    // starting at 1, the next set has stadd 5. An empty set takes no room.
    Mqmgcom1& m = mqmgcom1();
    const auto k = static_cast<std::size_t>(m.numst++);
    m.stnam[k] = tf_fit(name, 12);
    m.sttp[k] = tp;
    m.ssz[k] = static_cast<std::int32_t>(elements.size());
    m.stadd[k] = next_el_;
    m.stelst[k] = 'k';
    m.stvodurar[k] = 'n';
    m.stelhd[k] = tf_fit("", 4);
    m.stlb[k] = tf_fit(name + " label", 80);
    m.stistm[k] = tf_fit("", 6);
    for (const std::string& e : elements) dxinc3().stel[at(next_el_++)] = tf_fit(e, 12);
    return m.numst;
  }
  // A SUBSET statement (group and subset) of small in big.
  std::int32_t add_subset(std::int32_t small, std::int32_t big, char kind = 'e') {
    // The statement is also entered as an "ss" group, so every call uses up one group number as
    // well as one subset number. The map start stays unset until mgniss2 reserves room, and map_of
    // must not be called before that.
    Mqmgcom1& m = mqmgcom1();
    const auto s = static_cast<std::size_t>(m.numss++);
    m.ssltsn[s] = small;
    m.ssbgsn[s] = big;
    m.sstp[s] = kind;
    m.ssvodurar[s] = 'n';
    m.ssmpst[s] = kUnsetSubsetMap;
    add_group("ss", m.numss, 'n', {});
    return m.numss;
  }
  // Reserves and fills the map of subset s by its names.
  void fill_subset(std::int32_t s) {
    std::string e(70, ' ');
    Mqmgcom1& m = mqmgcom1();
    // Reserving must come first, because it sets ssmpst, which the next line reads. ssmpst is the
    // one-based place of the first map entry, while mgssel wants the number of entries before it,
    // hence the minus one.
    mgniss2(s, e);
    mgssel(m.ssltsn[at(s)], m.ssbgsn[at(s)], m.ssmpst[at(s)] - 1, e);
  }
  // The coefficients of a group go to the end of the shared list csrig, and the group keeps just
  // their count. Where a group's entries begin follows from the counts of the groups before it, so
  // groups must be added in statement order.
  std::int32_t add_group(const std::string& kind, std::int32_t tbn, char vodurar, const IV& list) {
    Mqmgcom1& m = mqmgcom1();
    const auto g = static_cast<std::size_t>(m.numig++);
    m.igtp[g] = kind;
    m.igtbn[g] = tbn;
    m.igvodurar[g] = vodurar;
    m.ncsrig[g] = static_cast<std::int32_t>(list.size());
    for (std::int32_t c : list) m.csrig[static_cast<std::size_t>(m.tcsrig++)] = c;
    return m.numig;
  }
  // Coefficient c made a set mapping from dom to cod with these values.
  void mapping(std::int32_t c, std::int32_t dom, std::int32_t cod, const IV& values = {}) {
    // Describes a mapping as an integer coefficient with one argument. As it has a single
    // argument, place c of the argument table can serve coefficient c. Without values nothing is
    // marked as allocated, and the routine under test gets its storage through the ssal1c
    // callback.
    Mqmgcom1& m = mqmgcom1();
    m.numcs = std::max(m.numcs, c);
    m.csmpdm[at(c)] = dom;
    m.csmpcd[at(c)] = cod;
    m.cstp[at(c)] = 'i';
    m.csnind[at(c)] = 1;
    m.csstnp[at(c)] = c;
    m.csstn[at(c)] = dom;
    if (!values.empty()) {
      arrays()[c] = values;
      m.csisallocated[at(c)] = true;
    }
  }
  // Reads one entry for each element of the small set; entry i is the position in the big set of
  // the small set's element i. For {I2, c2} in {c1, C2, i1, i2} this is {4, 2}. An empty small set
  // gives an empty vector without touching the store.
  IV map_of(std::int32_t s) const {
    const Mqmgcom1& m = mqmgcom1();
    IV v;
    for (std::int32_t i = 0; i < m.ssz[at(m.ssltsn[at(s)])]; ++i)
      v.push_back(static_cast<std::int32_t>(dxinc6().ssmp[static_cast<std::size_t>(m.ssmpst[at(s)] - 1 + i)]));
    return v;
  }
  // Gives the output of the child that was run under the same tag by HV_EXPECT_EXIT_CAPTURED, so
  // the tag must match and that macro must have run first.
  static std::string captured(const std::string& tag) { return testing_child::read_captured(tag).out; }
  // One-based place in stel for the next element of any set. It belongs with the tables: a test
  // that resets them halfway must also put this back to 1.
  std::int32_t next_el_ = 1;
  std::string e_ = std::string(70, ' ');
};

// ---- the subset relation -----------------------------------------------------

TEST_F(Subsets, SubsetRelationFollowsChainsWithoutCyclesInDeclarationOrder) {
  // The chain holds one-based declaration numbers, not set numbers, and its length is the expected
  // level. A set is a subset of itself with an empty chain, so the first case expects level 0. The
  // chain is not compared when the answer is no.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> decl;
    std::string vodurar;  // flags of the declarations
    bool ignore;
    int a, b;
    bool answer;
    IV chain;
  };
  // Sets: 1 A, 2 B, 3 C, 4 D.
  const std::vector<Case> cases = {
      {"same set, no declarations", {}, "", false, 2, 2, true, {}},
      {"chain of three", {{1, 2}, {2, 3}, {3, 4}}, "nnn", false, 1, 4, true, {1, 2, 3}},
      {"not upwards", {{1, 2}, {2, 3}, {3, 4}}, "nnn", false, 4, 1, false, {}},
      {"cycle not followed", {{1, 2}, {2, 1}, {2, 3}}, "nnn", false, 1, 3, true, {1, 3}},
      {"VoduRar link ignored", {{1, 2}, {2, 3}, {3, 4}}, "nyn", true, 1, 4, false, {}},
      {"VoduRar link used", {{1, 2}, {2, 3}, {3, 4}}, "nyn", false, 1, 4, true, {1, 2, 3}},
      {"lower numbers first", {{1, 3}, {1, 2}, {3, 4}, {2, 4}}, "nnnn", false, 1, 4, true, {1, 3}},
  };
  // In the cycle case the declarations are A in B, B in A, B in C; the way back to A is left out
  // and the chain is 1, 3. In the last case both 1, 3 and 2, 4 lead from A to D, and the one that
  // starts with the lower declaration wins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mqmgcom1& m = mqmgcom1();
    IV lt, bg;
    for (std::size_t i = 0; i < c.decl.size(); ++i) {
      lt.push_back(c.decl[i].first);
      bg.push_back(c.decl[i].second);
      // The declarations are passed as arguments, but their VoduRar flags are read from the global
      // table, so they have to be stored there at the same index.
      m.ssvodurar[i] = c.vodurar[i];
    }
    IV dec(10, 0);
    bool answer = false;
    std::int32_t level = -1;
    // Answer and level start at false and -1, so a call that left them alone would be noticed in
    // the cases that expect yes. The zero before dec says that no places are used ahead of the
    // chain, which therefore starts at dec[0].
    mqsmis(c.a, c.b, c.ignore, static_cast<std::int32_t>(lt.size()), lt, bg, answer, level, 10, "DEC", 0, dec, e_);
    EXPECT_EQ(answer, c.answer);
    if (c.answer) {
      EXPECT_EQ(level, static_cast<std::int32_t>(c.chain.size()));
      EXPECT_EQ(IV(dec.begin(), dec.begin() + level), c.chain);
    }
  }
}

// The search step on its own: deeper chains first, then siblings, then
// nothing; a negative level stops.
TEST_F(Subsets, SubsetSearchStepsThroughEveryChain) {
  // 1: A in B, 2: A in C, 3: B in D; the chain goes at positions 3.. of the stack.
  const IV lt = {1, 1, 2}, bg = {2, 3, 4};
  // Level and stack carry the search from one call to the next, so the loop must hand both back
  // unchanged. The two places skipped at the front are the offset 2 given in the call.
  IV dec(6, 0);
  std::int32_t curlev = 0;
  bool found = false;
  std::vector<IV> chains;
  // Three chains and one failing call make four rounds. The limit of five ends the loop even if
  // the search kept finding chains, and found would then still be true and fail the check below.
  for (int k = 0; k < 5; ++k) {
    mqsmns(1, curlev, false, 3, 3, lt, bg, 6, "DEC", 2, dec, found, e_);
    if (!found) break;
    chains.emplace_back(dec.begin() + 2, dec.begin() + 2 + curlev);
  }
  EXPECT_FALSE(found);
  EXPECT_EQ(curlev, 0);
  // From A the search finds B by declaration 1, goes deeper to D by 1 and 3, then turns back and
  // finds C by 2.
  EXPECT_EQ(chains, (std::vector<IV>{{1}, {1, 3}, {2}}));
  curlev = -1;
  // The stop ends the process, so the call is made in a child that must exit with code 1, and the
  // test goes on with its own state unchanged.
  HV_EXPECT_EXIT_CAPTURED(mqsmns(1, curlev, false, 3, 3, lt, bg, 6, "DEC", 0, dec, found, e_), 1, "negative");
  EXPECT_NE(captured("negative").find("E-CURLEV must not be negative"), std::string::npos) << captured("negative");
}

// ---- subset checks -------------------------------------------------------------

TEST_F(Subsets, SubsetByElementsMapsIgnoringCaseAndTheDebugSwitchAgrees) {
  // The letter case differs in both directions: I2 matches i2 at place 4 and c2 matches C2 at
  // place 2. The empty set has to pass through reserving and filling too, and gives an empty map.
  const std::int32_t big = add_set("ALL", {"c1", "C2", "i1", "i2"});
  const std::int32_t small = add_set("IND", {"I2", "c2"});
  const std::int32_t none = add_set("NONE", {});
  const std::int32_t s = add_subset(small, big);
  const std::int32_t z = add_subset(none, big);
  fill_subset(s);
  fill_subset(z);
  EXPECT_EQ(map_of(s), (IV{4, 2}));
  EXPECT_EQ(map_of(z), IV{});
  // The plain search beside the hash gives the same map.
  dxinc6().ssmp.assign(dxinc6().ssmp.size(), 0);
  // The store was set to zeros just above, so values left from the first call cannot pass for a
  // result. mgssel is called directly here because the room is already reserved.
  mgdebg().at(249) = 1;
  mgssel(small, big, mqmgcom1().ssmpst[at(s)] - 1, e_);
  EXPECT_EQ(map_of(s), (IV{4, 2}));
}

TEST_F(Subsets, SubsetByElementsStops) {
  // The small set's name matters in some cases: the extra note is expected for S@zz, where the
  // name after S@ is the missing element, but not for the bare S@. The duplicate case has exit
  // code 4 instead of 1, and its small set alone would be accepted.
  struct Case {
    const char* tag;
    SV big, small;
    std::string small_name;
    int code;
    std::vector<std::string> texts;
    bool note;
  };
  const std::vector<Case> cases = {
      {"notsub", {"a", "b"}, {"b", "x"}, "SM", 1,
       {"  Must stop because set 'SM' is not\n   a subset of the set 'BIG'. This is because\n    element 'x' of set 'SM' "
        "is not\n     an element of set 'BIG'.\n",
        "E-Subset declaration not satisfied"},
       false},
      {"emptybig", {}, {"q"}, "SM", 1, {"    element 'q' of set 'SM' is not\n"}, false},
      {"quoted", {"a"}, {"zz"}, "S@zz", 1,
       {"  Please note that the set 'S@zz' is probably a set\n   introduced by MERQO to handle the quoted element\n   "
        "\"zz\" in a statement in your MERQO Input file.\n"},
       true},
      {"quotedshort", {"a"}, {"zz"}, "S@", 1, {}, false},
      {"dupbig", {"a", "A", "b"}, {"b"}, "SM", 4, {"E-Found duplicate elements in set BIG"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Every case needs its sets to be numbers 1 and 2 again, so the tables are thrown away, given
    // room anew, and the element counter goes back to the start with them.
    reset_mqmgcom1();
    allst("p", 20, e_);
    allss("p", 10, e_);
    allig(20, e_);
    next_el_ = 1;
    const std::int32_t big = add_set("BIG", c.big);
    const std::int32_t small = add_set(c.small_name, c.small);
    const std::int32_t s = add_subset(small, big);
    std::string e(70, ' ');
    mgniss2(s, e);
    HV_EXPECT_EXIT_CAPTURED(mgssel(small, big, mqmgcom1().ssmpst[at(s)] - 1, e_), c.code, c.tag);
    const std::string out = captured(c.tag);
    for (const std::string& t : c.texts) EXPECT_NE(out.find(t), std::string::npos) << out;
    // Checks both ways: the note must appear where the case expects it and must be absent
    // elsewhere.
    EXPECT_EQ(out.find("Please note") != std::string::npos, c.note) << out;
  }
}

TEST_F(Subsets, SubsetByNumbersChecksShapeRangeAndDistinctness) {
  // A vector may be stored as a row or a column, in any order of numbers. For {3, 1, 1, 3} the
  // value reported is 3, since the pair is looked for from the first number on, although the two
  // ones stand closer together.
  struct Case {
    const char* tag;
    IV values;
    int nr, nc;
    int code;  // 0: accepted
    std::string text;
  };
  const std::vector<Case> cases = {
      {"any order", {3, 1, 2}, 3, 1, 0, ""},
      {"row", {2, 3, 4}, 1, 3, 0, ""},
      {"equal", {1, 2, 2}, 3, 1, 1, "expected numbers to be distinct,but\n    found two equal to 2.\n"},
      {"first equal pair", {3, 1, 1, 3}, 4, 1, 1, "found two equal to 3."},
      {"zero", {0, 1, 2}, 3, 1, 1, "expected numbers between one and 4\n     but one is equal to 0."},
      {"matrix", {1, 2, 3, 4, 1, 2}, 2, 3, 1, "expected vector of 3 integers but\n    found a matrix of size 2 by 3."},
      {"size", {1, 2, 3, 4}, 1, 4, 1, "expected 3 integers but found 4."},
  };
  const std::int32_t big = add_set("BIG", {"a", "b", "c", "d"});
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const std::string small_name = "S" + std::to_string(++n);
    // Size of the small set, which is what the number of values read is compared with. It is 3 for
    // all cases but the one with four numbers and a repeat; the matrix and size cases need it to
    // differ from the count of values in the file.
    const auto len = c.code == 0 || std::string(c.tag) == "equal" || std::string(c.tag) == "zero" ||
                             std::string(c.tag) == "matrix" || std::string(c.tag) == "size"
                         ? 3
                         : static_cast<int>(c.values.size());
    // The same name is used for all elements, as this kind of subset is checked by numbers and not
    // by names. The sets of earlier cases stay in the tables, so the set itself gets a new name
    // for each case.
    const std::int32_t small = add_set(small_name, SV(static_cast<std::size_t>(len), "x"));
    const std::int32_t s = add_subset(small, big, 'n');
    mgniss2(s, e_);
    const std::string file = "n" + std::to_string(n) + ".har";
    std::int32_t u = open_header_file(file, "new");
    // The numbers are written to a header file in the case's shape, and the file is closed and
    // opened again as an old one, so mgssen reads what is really on disk.
    putim(u, "NUMS", c.values, c.nr, c.nc, c.nr, c.nc, "numbers", e_);
    close_keep(u);
    u = open_header_file(file, "old");
    std::int32_t lfnord = 1;
    if (c.code == 0) {
      mgssen(1, lfnord, 1, u, "NUMS", len, 4, mqmgcom1().ssmpst[at(s)] - 1, e_);
      EXPECT_EQ(map_of(s), c.values);
    } else {
      HV_EXPECT_EXIT_CAPTURED(mgssen(1, lfnord, 1, u, "NUMS", len, 4, mqmgcom1().ssmpst[at(s)] - 1, e_), c.code,
                              c.tag);
      EXPECT_NE(captured(c.tag).find(c.text), std::string::npos) << captured(c.tag);
    }
    close_keep(u);
  }
}

TEST_F(Subsets, ComplementSetMapsTheRestOnceARun) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t all = add_set("ALL", {"c1", "c2", "i1", "i2", "x"});
  const std::int32_t ind = add_set("IND", {"i1", "i2"});
  const std::int32_t rest = add_set("REST", {"c1", "c2", "x"});
  // REST is described as ALL without IND. IND lies at places 3 and 4 of ALL, which leaves 1, 2 and
  // 5 for REST.
  m.stisin[at(rest)] = all;
  m.stiein[at(rest)] = ind;
  m.stiscn[at(rest)] = m.stiecn[at(rest)] = -100;
  fill_subset(add_subset(ind, all));
  const std::int32_t s = add_subset(rest, all, 'C');
  // add_subset has just entered the statement as the last group, so numig is its group number.
  const std::int32_t igno = m.numig;
  // Unlike the tests above, this one does not call mgniss2 for the complement: mgssc reserves the
  // room itself, which shows as a rise of three in the count of used map entries.
  const std::int64_t before = dxinc6().nssmp;
  testing::internal::CaptureStdout();
  mgssc(igno, e_);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " 'REST' as a subset of 'ALL'\n");
  EXPECT_EQ(map_of(s), (IV{1, 2, 5}));
  EXPECT_EQ(dxinc6().nssmp, before + 3);
  // A second call in a later pass does nothing.
  dxinc6().ssmp[static_cast<std::size_t>(m.ssmpst[at(s)] - 1)] = 99;
  testing::internal::CaptureStdout();
  // The 99 put into the map just above shows whether the map is worked out again: it must still be
  // there after the call.
  mgssc(igno, e_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(map_of(s)[0], 99);
  // The mapping key of coefficient igno is another entry.
  EXPECT_FALSE(dict_str_int_haskey(map_checks(), map_check_key_mapping(igno)));
}

// ---- projection mappings ----------------------------------------------------

TEST_F(Subsets, ProjectionMappingsOntoEitherComponent) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t a = add_set("A", {"a1", "a2"});
  const std::int32_t b = add_set("B", {"b1", "b2", "b3"});
  // The element names of the product play no part, so one name does for all six. The result
  // follows from the positions and from the two sets named in stisin and stiein.
  const std::int32_t ab = add_set("AB", SV(6, "p"));
  m.stisin[at(ab)] = a;
  m.stiein[at(ab)] = b;
  mapping(1, ab, a);
  mapping(2, ab, b);
  testing::internal::CaptureStdout();
  mgpmp(1, e_);
  mgpmp(2, e_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " Projection mapping from \"AB\" to \"A\"\n Projection mapping from \"AB\" to \"B\"\n");
  // The first set runs fastest in the product. Counting from 0, element k has place k % 2 + 1 in A
  // and k / 2 + 1 in B, so the fifth element, k = 4, maps to 1 and 3.
  EXPECT_EQ(arrays()[1], (IV{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(arrays()[2], (IV{1, 1, 2, 2, 3, 3}));
  // A later pass leaves the values and prints nothing.
  dxinc1().prelim = false;
  arrays()[1].assign(6, 0);
  testing::internal::CaptureStdout();
  mgpmp(1, e_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(arrays()[1], IV(6, 0));
  // A product of a set with itself.
  dxinc1().prelim = true;
  m.stiein[at(ab)] = a;
  // With A on both sides of the product the target set no longer tells which component is meant,
  // and the routine stops with code 4.
  HV_EXPECT_EXIT_CAPTURED(mgpmp(1, e_), 4, "prods");
  EXPECT_NE(captured("prods").find("E-PRODS problem"), std::string::npos);
}

// ---- the subset-map cache -------------------------------------------------------

TEST_F(Subsets, MapsFromToThroughSubsetsAndMappings) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t all = add_set("ALL", {"a", "b", "c", "d", "e"});
  const std::int32_t mid = add_set("MID", {"b", "d", "e"});
  const std::int32_t low = add_set("LOW", {"e", "b"});
  const std::int32_t cod = add_set("COD", {"x", "y"});
  // This must be the first subset declared, because the test later changes its map through
  // ssmpst[0]. MID lies at 2, 4, 5 of ALL, and LOW at 3, 1 of MID.
  fill_subset(add_subset(mid, all));
  fill_subset(add_subset(low, mid));
  IV got;
  // No mapping, the set itself: positions plus the offset.
  get_map_from_to(mid, mid, 0, {}, {}, 'n', 2, got);
  EXPECT_EQ(got, (IV{1, 2, 3}));
  // One subset, then a chain of two.
  got.clear();
  get_map_from_to(mid, all, 0, {}, {}, 'n', 2, got);
  EXPECT_EQ(got, (IV{2, 4, 5}));
  got.clear();
  get_map_from_to(low, all, 0, {}, {}, 'n', 2, got);
  // The chain is followed entry by entry: e is third in MID, and the third entry of MID's map is
  // 5; b is first in MID, which gives 2.
  EXPECT_EQ(got, (IV{5, 2}));
  // A chain of mappings: LOW into MID, then mapping 1 on ALL into COD.
  mapping(1, all, cod, {1, 2, 1, 2, 2});
  // The two lists run side by side, one offset for each mapping. LOW is first carried into ALL as
  // {5, 2}, and entries 5 and 2 of the mapping are both 2.
  const IV maps{1}, offsets{0};
  got.clear();
  get_map_from_to(low, cod, 0, maps, offsets, 'n', 2, got);
  EXPECT_EQ(got, (IV{2, 2}));
  // Each pair is computed once: a changed subset map is not seen again.
  dxinc6().ssmp[static_cast<std::size_t>(m.ssmpst[0] - 1)] = 1;
  // The stored map of MID now starts with 1, so working it out again would give {1, 4, 5}. The old
  // {2, 4, 5} shows that the answer came from the cache.
  got.clear();
  get_map_from_to(mid, all, 0, {}, {}, 'n', 0, got);
  EXPECT_EQ(got, (IV{2, 4, 5}));
  bool is = false;
  a_subset_b(all, mid, 'n', 2, is);
  EXPECT_FALSE(is);
  EXPECT_EQ(element_name_from_index(2, mid), str("d"));
  m.stelst[at(mid)] = 'u';
  // Once the status is no longer 'k', the index itself is given back as the name, even 5 for a set
  // of three elements.
  EXPECT_EQ(element_name_from_index(5, mid), str("5"));
  // An offset that takes the last element outside.
  HV_EXPECT_EXIT_CAPTURED(
      {
        IV v;
        get_map_from_to(mid, mid, 1, {}, {}, 'n', 2, v);
      },
      1, "range");
  EXPECT_NE(captured("range").find("E-Argument out of range"), std::string::npos);
}

// ---- pass to-do flags -----------------------------------------------------------

struct TodoCase {
  // pass changes a fresh PassTodoInput for the case. doig has one letter per group in group order,
  // and cscalc tells whether the coefficient is needed.
  const char* what;
  std::function<void(PassTodoInput&)> pass;
  std::string doig, cscalc;
};

// Group 1 reads coefficient 1, group 2 writes it, and group 3 is a VoduRar write of it. The read
// is wanted just when something later uses the coefficient, so the letters of groups 1 and 2
// mostly go together.
TEST_F(Subsets, PassTodoReadAndWriteOfOneCoefficient) {
  Mqmgcom1& m = mqmgcom1();
  m.numcs = 1;
  add_group("rd", 1, 'n', {1});
  add_group("wr", 1, 'n', {1});
  add_group("wr", 2, 'y', {1});
  m.wrvltp[1] = 'c';
  const auto own = [](PassTodoInput& p) {
    p.numigo = 3;
    p.dowr = p.dowro = true;
  };
  const std::vector<TodoCase> cases = {
      {"first pass", [&](PassTodoInput& p) { own(p); }, "yyn", "y"},
      {"second step", [&](PassTodoInput& p) { own(p); p.kstep = 2; }, "nnn", "n"},
      {"second step, every pass", [&](PassTodoInput& p) { own(p); p.kstep = 2; p.wtalls = true; }, "yyn", "y"},
      {"writes not in own run", [&](PassTodoInput& p) { own(p); p.dowro = false; }, "nnn", "n"},
      {"VoduRar pass 2: the late write", [&](PassTodoInput& p) { own(p); p.vodurarpass2 = true; p.kstep = 2; },
       "yny", "y"},
  };
  // The tables are shared by the cases, and the VoduRar case adds a group that would change the
  // results of the others. It has to stay last.
  for (const TodoCase& c : cases) {
    SCOPED_TRACE(c.what);
    PassTodoInput in;
    c.pass(in);
    if (std::string(c.what).find("VoduRar") != std::string::npos) {
      // A VoduRar SET statement needs coefficient 1: its READ is done, and
      // the VoduRar WRITE is added after the sweep.
      add_group("st", 9, 'y', {1});
    }
    mgrftd(in, e_);
    EXPECT_EQ(std::string(m.doig.begin(), m.doig.begin() + 3), c.doig);
    EXPECT_EQ(std::string(1, m.cscalc[0]), c.cscalc);
  }
}

TEST_F(Subsets, PassTodoLoopsFormulasAndStops) {
  Mqmgcom1& m = mqmgcom1();
  m.numcs = 3;
  // A loop of four groups: begin mark, formula -101, formula of C2 from C3,
  // WRITE of C2, end mark.
  m.loopigarray[0].igno = 1;
  m.loopigarray[0].beginendtype = 'b';
  m.loopigarray[1].beginendtype = 'e';
  m.loopigarray[1].igno = 5;
  m.loopigarray[1].matchingigno = 1;
  add_group("rd", 1, 'n', {3});
  add_group("lp", 1, 'n', {});
  add_group("fm", 1, 'n', {-101});
  add_group("fm", 2, 'n', {2, 3});
  add_group("wr", 1, 'n', {2});
  add_group("lp", 2, 'n', {});
  m.loopigarray[1].igno = 6;
  m.loopigarray[1].matchingigno = 2;
  PassTodoInput in;
  in.numigo = 6;
  in.dowr = in.dowro = true;
  mgrftd(in, e_);
  // The write of C2 needs the formula for C2, and that needs C3, so the read of C3 is done too. C1
  // is used by no group, which gives "nyy" for the coefficients.
  EXPECT_EQ(std::string(m.doig.begin(), m.doig.begin() + 6), "yyyyyy");
  EXPECT_EQ(std::string(m.cscalc.begin(), m.cscalc.begin() + 3), "nyy");

  // Stops: a display of two entries, a RAS formula of six entries.
  add_group("ds", 1, 'n', {1, 2});
  HV_EXPECT_EXIT_CAPTURED(mgrftd(in, e_), 4, "display");
  EXPECT_NE(captured("display").find("E-Expect NCSRIG=1 for display"), std::string::npos);
  // Makes the display group one of another kind without entries, so that the next call gets past
  // it and reaches the RAS formula.
  m.igtp[6] = "zd";
  m.ncsrig[6] = 0;
  add_group("fm", 3, 'n', {1, 1, 1, 1, 1, 1});
  m.fmhasras[2] = 'y';
  HV_EXPECT_EXIT_CAPTURED(mgrftd(in, e_), 4, "ras");
  EXPECT_NE(captured("ras").find("  [NCSIV=6]\n"), std::string::npos);
  EXPECT_NE(captured("ras").find("E-Unexpected NCSIV for RAS formula"), std::string::npos);
  // Seven entries: done when one of the last three is marked, although
  // its own coefficient is not needed.
  m.ncsrig[7] = 7;
  // Thirteen entries are stored by now, six of them the formula's. Index 7 is therefore its first
  // entry, its own coefficient, and index 13 below is its seventh and last.
  m.csrig[static_cast<std::size_t>(m.tcsrig - 6)] = 3;
  m.csrig[static_cast<std::size_t>(m.tcsrig)] = 2;
  in.alluc2 = true;
  in.numucs = 2;
  mgrftd(in, e_);
  EXPECT_EQ(m.doig[7], 'y');
}

// ---- mapping values ------------------------------------------------------------

class MappingValues : public Subsets {
 protected:
  void SetUp() override {
    Subsets::SetUp();
    dom_ = add_set("DOM", {"d1", "d2", "d3"});
    cod_ = add_set("COD", {"ALPHA", "beta"});
    sub_ = add_set("SUB", {"d3", "d1"});
    fill_subset(add_subset(sub_, dom_));
    mapping(1, dom_, cod_);
    mqmgcom1().csnam[0] = tf_fit("MAP", 12);
    Mqmgcom1& m = mqmgcom1();
    m.numrd = 1;
    m.rdcsn[0] = 1;
    rd_ = add_group("rd", 1, 'n', {1});
    for (std::int32_t i = 0; i < 11; ++i) add_group("zd", 0, 'n', {});
  }
  // Runs the READ for the mapping. over is the set the values run over, the domain or a subset of
  // it, and elt picks one element, with 0 for the whole set. Header and file number are taken from
  // the read tables, so a test sets those first.
  void read(std::int32_t unit, std::int32_t over, std::int32_t elt) {
    const IV full{dom_}, arg{over}, el{elt};
    std::string dft(4, ' ');
    std::int32_t u = unit;
    mgrmpe(rd_, u, full, arg, el, 1, false, dft, e_);
  }
  std::int32_t dom_ = 0, cod_ = 0, sub_ = 0, rd_ = 0;
};

TEST_F(MappingValues, FromAHeaderOverTheDomainASubsetAndOneElement) {
  Mqmgcom1& m = mqmgcom1();
  m.rdfln[0] = 1;
  m.rdhd[0] = "MAPS";
  std::int32_t u = open_header_file("m.har", "new");
  // Names are matched with COD ignoring case: alpha, BETA, Alpha become 1, 2, 1.
  putcv(u, "MAPS", SV{tf_fit("alpha", 12), tf_fit("BETA", 12), tf_fit("Alpha", 12)}, 3, 1, 3, 12, "names", e_);
  putcv(u, "SUBM", SV{tf_fit("beta", 12), tf_fit("alpha", 12)}, 2, 1, 2, 12, "names", e_);
  putcv(u, "ONE", SV{tf_fit("beta", 12)}, 1, 1, 1, 12, "names", e_);
  putim(u, "INTS", IV{1, 2, 1}, 3, 1, 3, 1, "ints", e_);
  putcv(u, "TWO", SV{tf_fit("beta", 12), tf_fit("beta", 12)}, 2, 1, 2, 12, "names", e_);
  close_keep(u);
  u = open_header_file("m.har", "old");
  testing::internal::CaptureStdout();
  read(u, dom_, 0);
  m.rdhd[0] = "SUBM";
  read(u, sub_, 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n  Reading the values of set mapping 'MAP'\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n  Reading the values of set mapping 'MAP(SUB)'\n"), std::string::npos) << out;
  // SUB is d3, d1: their entries are 3 and 1.
  EXPECT_EQ(arrays()[1], (IV{1, 2, 2}));
  m.rdhd[0] = "ONE";
  read(u, dom_, 2);
  // The file has beta for element 2, and the value there was 2 already, so this check alone would
  // also pass if nothing were read. The values are therefore set to ones and the read is repeated.
  EXPECT_EQ(arrays()[1], (IV{1, 2, 2}));
  arrays()[1] = IV{1, 1, 1};
  read(u, dom_, 2);
  EXPECT_EQ(arrays()[1], (IV{1, 2, 1}));
  m.rdhd[0] = "INTS";
  HV_EXPECT_EXIT_CAPTURED(read(u, dom_, 0), 1, "ints");
  EXPECT_NE(captured("ints").find("\n  Expected character data, found integer data\n   at header 'INTS'.\n"),
            std::string::npos);
  m.rdhd[0] = "TWO";
  HV_EXPECT_EXIT_CAPTURED(read(u, dom_, 0), 1, "count");
  EXPECT_NE(captured("count").find("\n   Expected 3 strings at header 'TWO' but found 2.\n"), std::string::npos);
  EXPECT_NE(captured("count").find("E-Unexpected number of strings"), std::string::npos);
  close_keep(u);
}

TEST_F(MappingValues, FromATextFileWithItsLengthAndCodomainChecks) {
  Mqmgcom1& m = mqmgcom1();
  m.rdfln[0] = 1;
  m.rdhd[0] = "    ";
  // Writes the body and opens the file on a new unit. The temporary stream is closed at the end of
  // its statement, so the text is complete on disk before the unit is opened.
  const auto text_unit = [&](const std::string& name, const std::string& body) {
    std::ofstream(path(name)) << body;
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, path(name), "old", "formatted", ok, e);
    return u;
  };
  read(text_unit("ok.txt", "3 strings length 12 ;\nbeta\nALPHA\nbeta\n"), dom_, 0);
  EXPECT_EQ(arrays()[1], (IV{2, 1, 2}));
  // The refusal comes from the length given on the first line: the names themselves are as short
  // as before, but 13 is more than the 12 characters of an element name.
  HV_EXPECT_EXIT_CAPTURED(read(text_unit("long.txt", "3 strings length 13 ;\nbeta\nALPHA\nbeta\n"), dom_, 0), 1,
                          "long");
  EXPECT_NE(captured("long").find("\n  Found strings of length 13 but expect strings of length 12 or less.\n"),
            std::string::npos)
      << captured("long");
  HV_EXPECT_EXIT_CAPTURED(read(text_unit("bad.txt", "3 strings length 12 ;\nbeta\ngamma\nbeta\n"), dom_, 0), 1,
                          "cod");
  EXPECT_NE(captured("cod").find("\n  %% The element 'gamma' is not in the codomain of\n      the set mapping 'MAP'.\n"),
            std::string::npos)
      << captured("cod");
  // A file that ends early, or cannot be read: the read classes' reports,
  // naming the file and the read status.
  struct Failure {
    // The reports end just before the unit number, as that number is not fixed. inject asks for a
    // read error on a body that is complete, so the failure can come from nothing but the fault.
    const char* tag;
    std::string body;
    bool inject;
    std::string report;
  };
  const Failure failures[] = {
      {"no_line", "", false, "**STOP since end of file reached during\n     a read statement from unit number "},
      {"short", "3 strings length 12 ;\nbeta\n", false,
       "**STOP since end of file reached during\n     a read statement from unit number "},
      {"unreadable", "3 strings length 12 ;\nbeta\nALPHA\nbeta\n", true,
       "**STOP since error during read from unit number "},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.tag);
    const std::string file = std::string(f.tag) + ".txt";
    // Everything happens inside this function, which runs in the child, so the opened unit and the
    // fault hook do not reach the tests that follow.
    const auto failing = [&] {
      const std::int32_t u = text_unit(file, f.body);
      // Every read of the file after its how-much-data line fails.
      if (f.inject) {
        // Counts the reads of this unit alone, as the earlier conditions end the test before the
        // count for others. The first read returns 0 and succeeds; from the second on the injected
        // status comes back.
        fio::state().fault = [u, reads = 0](fio::Op op, int unit, std::string_view) mutable {
          return op == fio::Op::read && unit == u && ++reads > 1 ? fio::ios_injected : 0;
        };
      }
      read(u, dom_, 0);
    };
    HV_EXPECT_EXIT_CAPTURED(failing(), 1, f.tag);
    const std::string out = captured(f.tag);
    EXPECT_NE(out.find(f.report), std::string::npos) << out;
    EXPECT_NE(out.find("File is:  "), std::string::npos) << out;
    EXPECT_NE(out.find("/" + file), std::string::npos) << out;
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE:MGRMPE)"), std::string::npos) << out;
  }
}

TEST_F(MappingValues, StopsOfTheRead) {
  Mqmgcom1& m = mqmgcom1();
  m.rdfln[0] = 1;
  std::int32_t u = open_header_file("s.har", "new");
  putrm(u, "REAL", std::vector<float>{1, 2, 3}, 3, 1, 3, 1, "reals", e_);
  putcv(u, "SUBM", SV{tf_fit("beta", 12), tf_fit("alpha", 12)}, 2, 1, 2, 12, "names", e_);
  close_keep(u);
  u = open_header_file("s.har", "old");
  // over is a plain set number here: 1 is DOM and 2 is COD. COD is not a subset of DOM, so reading
  // over it stops with code 4. In the first case the header is good, and the stop comes from the
  // coefficient being real.
  struct Case {
    const char* tag;
    const char* header;
    std::int32_t over;
    bool real_coefficient;
    int code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"notmap", "SUBM", 1, true, 4, "E-Expect set mapping here"},
      {"real", "REAL", 1, false, 1, "\n  Expected character data, found real data\n   at header 'REAL'.\n"},
      {"notsub", "SUBM", 2, false, 4, "ArgSetNo(1)=2, FullArgSetNo(1)=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    m.rdhd[0] = c.header;
    // Set afresh for each case, because the first one makes the coefficient real and the later
    // ones need the mapping again.
    m.cstp[0] = c.real_coefficient ? 'r' : 'i';
    HV_EXPECT_EXIT_CAPTURED(read(u, c.over, 0), c.code, c.tag);
    EXPECT_NE(captured(c.tag).find(c.text), std::string::npos) << captured(c.tag);
  }
  close_keep(u);
}

TEST_F(MappingValues, ASetWrittenAsTextIsReadBackAsMappingValues) {
  // The codomain's names, written in the text form, are the values of the
  // mapping over the subset SUB (d3, d1).
  bool ok = false;
  std::string e(70, ' ');
  std::int32_t u = filetest::new_unit();
  opflpn(u, path("cod.txt"), "new", "formatted", ok, e);
  mgwse('t', u, cod_, "", "", e_);
  close_keep(u);
  EXPECT_EQ(testing_child::read_file(path("cod.txt")),  " 2 strings length 12 ;\nALPHA\nbeta\n");
  Mqmgcom1& m = mqmgcom1();
  m.rdfln[0] = 1;
  m.rdhd[0] = "    ";
  u = filetest::new_unit();
  opflpn(u, path("cod.txt"), "old", "formatted", ok, e);
  testing::internal::CaptureStdout();
  read(u, sub_, 0);
  testing::internal::GetCapturedStdout();
  // ALPHA goes to d3 and beta to d1, so entry 3 is 1 and entry 1 is 2. No value is given for d2,
  // which keeps the 0 from allocation.
  EXPECT_EQ(arrays()[1], (IV{2, 0, 1}));
  close_keep(u);
}

TEST_F(MappingValues, TerminalNamesAreKeptForTheFirstPass) {
  Mqmgcom1& m = mqmgcom1();
  // Index 11 is READ number 12, and -1 in place of a file number means the terminal. The group
  // made in SetUp is pointed at this READ below; its number later shows up as the header 0012.
  m.rdfln[11] = -1;
  m.rdhd[11] = "    ";
  m.igtbn[at(rd_)] = 12;
  m.numrd = 12;
  m.rdcsn[11] = 1;
  // Preliminary pass, in a child: the names come from the terminal
  // (stored input) and are kept on the strings file.
  // The child's scratch folder is its own: the files go to one named by
  // the parent's process number.
  const auto shared = [](int pid, const std::string& name) {
    // The child passes getppid() and the parent getpid(), which are the same number, so both build
    // the same name while separate test runs do not clash.
    return "/tmp/hvmv_" + std::to_string(pid) + "_" + name;
  };
  const auto open_at = [](const std::string& p, const char* status) {
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, p, status, "header", ok, e);
    return u;
  };
  // The child's memory is gone once it exits, so it leaves the mapped values in a text file. The
  // strings file is closed before the exit so that the parent finds it complete.
  HV_EXPECT_EXIT_CAPTURED(
      {
        testing_child::stdin_from("beta\nalpha\nBETA\n");
        dxinc1().rdtun = open_at(shared(::getppid(), "strings.har"), "new");
        read(0, dom_, 0);
        close_keep(dxinc1().rdtun);
        std::ofstream(shared(::getppid(), "values.txt")) << arrays()[1][0] << arrays()[1][1] << arrays()[1][2];
        std::exit(0);
      },
      0, "typed");
  const std::string out = captured("typed");
  EXPECT_NE(out.find("\n  Expecting 3 character strings, all elements of\n   the set 'COD'. Please input them one "
                     "per line.\n"),
            std::string::npos)
      << out;
  // beta, alpha, BETA map to 2, 1, 2, written without blanks between them.
  EXPECT_EQ(testing_child::read_file(shared(::getpid(), "values.txt")), "212");
  std::filesystem::remove(shared(::getpid(), "values.txt"));
  // Moves the strings file to where open_header_file looks for it. A rename cannot cross file
  // systems, so the scratch folder must be on the same one as /tmp.
  std::filesystem::rename(shared(::getpid(), "strings.har"), path("strings.har"));
  // First pass: the same names from header 0012 without asking.
  dxinc1().rdtun = open_header_file("strings.har", "old");
  dxinc1().prelim = false;
  mgrun1().fstpas = true;
  // The values are cleared and no input is supplied here, so the expected numbers can come from
  // the strings file alone.
  arrays()[1].assign(3, 0);
  testing::internal::CaptureStdout();
  read(0, dom_, 0);
  const std::string out2 = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out2.find("Expecting"), std::string::npos) << out2;
  EXPECT_EQ(arrays()[1], (IV{2, 1, 2}));
  std::string lname(70, ' ');
  SV names(3, std::string(12, ' '));
  std::int32_t ns = 0, chl = 0;
  getcvn(dxinc1().rdtun, "0012", names, 3, 1, ns, chl, lname, e_);
  // The long name tells which READ statement the strings belong to, and its number is the same as
  // the header's.
  EXPECT_EQ(tf_trim(lname), "Strings for MGRMPE: Read number 0012 from terminal");
  close_keep(dxinc1().rdtun);
}

// ---- writing sets and mappings ----------------------------------------------------

TEST_F(Subsets, WritingAllSetsNumbersClashingHeaders) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t a = add_set("A", {"a1"});
  const std::int32_t b = add_set("B", {"b1", "b2"});
  add_set("C", {"c1"});
  const std::int32_t d = add_set("D", {"d1"});
  // These two headers are equal when case is ignored, so neither A nor B can keep its own, and
  // both get a number like C, which has none.
  m.stelhd[at(a)] = "SAME";
  m.stelhd[at(b)] = "same";
  m.stelhd[at(d)] = "0003";  // set 3 has no header: 0003 is taken
  const std::int32_t u = open_header_file("sets.har", "new");
  testing::internal::CaptureStdout();
  mgwase('h', u, true, false, e_);
  testing::internal::GetCapturedStdout();
  close_keep(u);
  const std::int32_t r = open_header_file("sets.har", "old");
  // D keeps 0003, which set 3 would otherwise use. The numbered headers are the set number plus 4,
  // the count of sets: 1, 2 and 3 become 0005, 0006 and 0007.
  const std::vector<std::pair<std::string, SV>> want = {
      {"0005", {"a1"}}, {"0006", {"b1", "b2"}}, {"0007", {"c1"}}, {"0003", {"d1"}}};
  for (const auto& [hd, names] : want) {
    SCOPED_TRACE(hd);
    SV got(names.size(), std::string(12, ' '));
    std::string lname(70, ' ');
    std::int32_t ns = 0, chl = 0;
    getcvn(r, hd, got, static_cast<std::int32_t>(names.size()), 1, ns, chl, lname, e_);
    for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(tf_trim(got[k]), names[k]);
  }
  close_keep(r);
}

TEST_F(Subsets, WritingOneSetInItsThreeForms) {
  const std::int32_t com = add_set("COM", {"agric", "manuf"});
  const std::int32_t u = open_header_file("one.har", "new");
  mgwse('h', u, com, "CCOM", "Commodities", e_);
  close_keep(u);
  const std::int32_t r = open_header_file("one.har", "old");
  SV got(2, std::string(12, ' '));
  std::string lname(70, ' ');
  std::int32_t ns = 0, chl = 0;
  getcvn(r, "CCOM", got, 2, 1, ns, chl, lname, e_);
  EXPECT_EQ(got, (SV{tf_fit("agric", 12), tf_fit("manuf", 12)}));
  EXPECT_EQ(tf_trim(lname), "Commodities");
  close_keep(r);
  testing::internal::CaptureStdout();
  // Unit 0 sends the text to standard output, where the whole statement is compared, blank lines
  // and closing mark included.
  mgwseg(0, com, e_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " \n SET COM /\n  \n agric\n manuf\n \n /;\n");
}

TEST_F(Subsets, WritingMappingsAsNamesOrIntegers) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t dom = add_set("DOM", {"d1", "d2", "d3"});
  const std::int32_t cod = add_set("COD", {"x", "y"});
  const std::int32_t sub = add_set("SUB", {"d3", "d2"});
  // The map of SUB in DOM, {3, 2}, must be filled before the mapping is written over SUB, as the
  // values are picked through it.
  fill_subset(add_subset(sub, dom));
  mapping(1, dom, cod, {2, 1, 2});
  m.csnam[0] = tf_fit("MAP", 12);
  m.flfm[0] = 'h';
  const IV full{dom};
  std::int32_t u = open_header_file("map.har", "new");
  // 'c' writes the codomain's names and 'i' the numbers. The set after the dimension is the one
  // written over; it is 0 in the call for one element, and the list after the argument sets then
  // holds that element.
  mgwmap(1, "NAME", 'c', 1, dom, full, IV{dom}, IV{0}, true, "", u, 1, false, e_);
  mgwmap(1, "INTS", 'i', 1, dom, full, IV{dom}, IV{0}, true, "", u, 1, false, e_);
  mgwmap(1, "SUBI", 'i', 1, sub, full, IV{sub}, IV{0}, true, "", u, 1, false, e_);
  mgwmap(1, "ONE", 'i', 1, 0, full, IV{dom}, IV{2}, true, "", u, 1, false, e_);
  close_keep(u);
  u = open_header_file("map.har", "old");
  SV names(3, std::string(12, ' '));
  std::string lname(70, ' ');
  std::int32_t ns = 0, chl = 0, nr = 0, nc = 0;
  getcvn(u, "NAME", names, 3, 1, ns, chl, lname, e_);
  EXPECT_EQ(names, (SV{tf_fit("y", 12), tf_fit("x", 12), tf_fit("y", 12)}));
  // The long name was passed empty, so the text is made from the names and sizes of the sets. It
  // is checked here because the next read overwrites lname.
  EXPECT_EQ(tf_trim(lname), "Mapping MAP from DOM(3) to COD(2)");
  IV ints(3, 0);
  getivn(u, "INTS", ints, 3, 1, nr, nc, lname, e_);
  EXPECT_EQ(ints, (IV{2, 1, 2}));
  IV two(2, 0);
  getivn(u, "SUBI", two, 2, 1, nr, nc, lname, e_);
  // SUB is d3, d2, and the mapping is {2, 1, 2}: entry 3 is 2 and entry 2 is 1. The single element
  // 2 below gives 1.
  EXPECT_EQ(two, (IV{2, 1}));
  IV one(1, 0);
  getivn(u, "ONE", one, 1, 1, nr, nc, lname, e_);
  EXPECT_EQ(one, IV{1});
  close_keep(u);
  // Text output of one element and of a subset as names.
  testing::internal::CaptureStdout();
  mgwmap(0, "", 'i', 1, 0, full, IV{dom}, IV{3}, true, "", 0, 1, false, e_);
  mgwmap(0, "", 'c', 1, sub, full, IV{sub}, IV{0}, true, "", 0, 1, false, e_);
  const std::string out = testing::internal::GetCapturedStdout();
  // Element 3 has the value 2. Over SUB the values 2 and 1 come out as the names y and x.
  EXPECT_NE(out.find(" 1 integer ;\n 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" 2 strings length 12 ;\n y\n x\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace hv
