// Coefficients allocated and released around statement groups in the two
// memory-sharing modes, with range tests and the CVL file on release, the
// memory totals after each change, and the all-at-once routines.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/result_units.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/har_test_support.h"
#include "har/header_lists.h"
#include "har/metadata.h"
#include "har/v3_arrays.h"
#include "model/array_sizes.h"
#include "model/code_arrays.h"
#include "model/coef_alloc.h"
#include "model/coef_tables.h"
#include "model/engine_counts.h"
#include "model/io_tables.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/model_state_test_support.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/range_warnings.h"
#include "model/set_tables.h"
#include "model/statement_groups.h"
#include "model/subset_map_store.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;
using FV = std::vector<float>;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

std::map<std::int32_t, FV>& reals() {
  static std::map<std::int32_t, FV> r;
  return r;
}
std::map<std::int32_t, IV>& ints() {
  static std::map<std::int32_t, IV> r;
  return r;
}

enum Coef : std::int32_t { kMap = 1, kX, kIrio, kZ, kScalar };
enum Mode { kNone, kLow, kMin };

// Sets S (a,b,c) and T (x,y). Coefficients: 1 MAP(S) a mapping from S to T,
// 2 X(S,T), 3 IRIO4D(S,T), 4 Z(S,T), 5 SC a scalar. Statement groups:
//   1 READ X                       list X
//   2 FORMULA IRIO4D = 2*X*SC      list IRIO4D, X, SC, MAP
//   3 FORMULA Z = IRIO4D + X       list Z, IRIO4D, X
//   4 WRITE IRIO4D (Header Array)  list IRIO4D
//   5 WRITE X (Header Array)       list X
//   6 WRITE Z (text)               list Z
// An allocation makes fresh zeros; a release forgets the values.
class CoefAllocation : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    model_state::start_switched_run(e_);
    model_state::reset_model_tables();
    reset_result_units();
    reset_coef_alloc();
    csmem_totals() = CsMemTotals();
    mgdebg() = Mgdebg();
    mgrcw2() = Mgrcw2();
    dxinc1().prelim = false;
    psimmod1() = Psimmod1();
    mgrun1().fstpas = false;
    mgbas1().progscratchdir = tf_fit(dir_.string(), 512);
    allst("p", 2, e_);
    allss("p", 1, e_);
    allel("p", 10, e_);
    allcs(7, e_);
    allig(7, e_);
    mgalwr(3, e_);
    add_set("S", {"a", "b", "c"});
    add_set("T", {"x", "y"});
    Mqmgcom1& m = mqmgcom1();
    m.csstn.assign(20, 0);
    add_coef("MAP", 'i', {1});
    add_coef("X", 'r', {1, 2});
    add_coef("IRIO4D", 'r', {1, 2});
    add_coef("Z", 'r', {1, 2});
    add_coef("SC", 'r', {});
    m.csmpdm[at(kMap)] = 1;
    m.csmpcd[at(kMap)] = 2;
    m.cslb[at(kIrio)] = tf_fit("Four-way flows", 80);
    m.csisallocated[at(kMap)] = m.csisallocated[at(kScalar)] = true;
    ints()[kMap] = {1, 2, 1};
    reals().clear();
    reals()[kScalar] = {2.0f};
    m.flfm.assign(3, 'h');
    m.flfm[2] = 't';
    group("rd", 1, {kX});
    group("fm", 1, {kIrio, kX, kScalar, kMap});
    group("fm", 2, {kZ, kIrio, kX});
    group("wr", 1, {kIrio});
    group("wr", 2, {kX});
    group("wr", 3, {kZ});
    m.wrfln[0] = 1;
    m.wrfln[1] = 2;
    m.wrfln[2] = 3;
    model_callbacks().ssal1c = [](bool doalloc, bool, std::int32_t c, std::span<const std::int32_t>, std::string&) {
      if (!doalloc) return;
      const auto n = static_cast<std::size_t>(mqmgcom1().cssize[at(c)]);
      if (mqmgcom1().cstp[at(c)] == 'i') ints()[c].assign(n, 0);
      else reals()[c].assign(n, 0.0f);
    };
    model_callbacks().ssctp = [](std::int32_t c, Tpcsvcrpointers& rp, Tpcsvcdpointers&, Tpcsvcipointers& ip,
                                 std::string&) {
      const auto r = static_cast<std::size_t>(std::max(mqmgcom1().csnind[at(c)], 1) - 1);
      if (mqmgcom1().cstp[at(c)] == 'i') ip.pivalues[r].data = ints()[c].data();
      else rp.prvalues[r].data = reals()[c].data();
    };
  }
  void TearDown() override {
    model_callbacks() = ModelCallbacks();
    FileTest::TearDown();
  }
  void add_set(const std::string& name, const std::vector<std::string>& elements) {
    Mqmgcom1& m = mqmgcom1();
    const auto k = static_cast<std::size_t>(m.numst++);
    m.stnam[k] = tf_fit(name, 12);
    m.ssz[k] = static_cast<std::int32_t>(elements.size());
    m.stadd[k] = next_el_;
    m.stvodurar[k] = 'n';
    for (const std::string& e : elements) dxinc3().stel[at(next_el_++)] = tf_fit(e, 12);
  }
  void add_coef(const std::string& name, char tp, const IV& args) {
    Mqmgcom1& m = mqmgcom1();
    const std::int32_t c = ++m.numcs;
    m.csnam[at(c)] = tf_fit(name, 12);
    m.cstp[at(c)] = tp;
    m.csnind[at(c)] = static_cast<std::int32_t>(args.size());
    m.csstnp[at(c)] = next_arg_;
    m.csvodurar[at(c)] = 'n';
    m.csrangecheckedthisstep[at(c)] = 'n';
    m.csisallocated[at(c)] = false;
    std::int64_t size = 1;
    for (std::int32_t k = 1; k <= 7; ++k) {
      const std::int32_t d = k <= static_cast<std::int32_t>(args.size()) ? m.ssz[at(args[at(k)])] : 1;
      m.csdim[at7(m.mmncs, c, k)] = d;
      size *= d;
    }
    m.cssize[at(c)] = size;
    for (std::int32_t s : args) m.csstn[at(next_arg_++)] = s;
  }
  void group(const char* tp, std::int32_t tbn, const IV& list) {
    Mqmgcom1& m = mqmgcom1();
    const auto g = static_cast<std::size_t>(m.numig++);
    m.igtp[g] = tp;
    m.igtbn[g] = tbn;
    m.igvodurar[g] = 'n';
    m.doig[g] = 'y';
    m.ncsrig[g] = static_cast<std::int32_t>(list.size());
    for (std::int32_t c : list) m.csrig.push_back(c);
  }
  bool held(std::int32_t c) const { return mqmgcom1().csisallocated[at(c)]; }
  static std::string held_list() {
    std::string s;
    for (std::int32_t c = 1; c <= mqmgcom1().numcs; ++c)
      if (mqmgcom1().csisallocated[at(c)]) s += std::string(tf_trim(mqmgcom1().csnam[at(c)])) + " ";
    return s;
  }

  // Runs the six groups, each between the before and after routines; the
  // groups act on the arrays as the statements would. Returns the
  // coefficients held after each group and records what each WRITE saw.
  // `bare_writes`: as in a statement pass, no WRITE is preceded by the
  // allocation routine (the READ stands for its reader, which allocates);
  // a WRITE reaches its values through `mgctp`.
  std::vector<std::string> run(Mode mode, bool bare_writes = false) {
    mgbas1().datamaniplowmem = mode != kNone;
    mgbas1().datamanipminmem = mode == kMin;
    std::vector<std::string> after;
    for (std::int32_t g = 1; g <= 6; ++g) {
      if (!bare_writes || mqmgcom1().igtp[at(g)] != "wr") mgchmembefig(g, e_);
      FV& x = reals()[kX];
      switch (g) {
        case 1: x = {1, 2, 3, 4, 5, 6}; break;
        case 2:
          for (std::size_t i = 0; i < 6; ++i) reals()[kIrio][i] = 2 * x[i] * reals()[kScalar][0];
          break;
        case 3:
          for (std::size_t i = 0; i < 6; ++i) reals()[kZ][i] = reals()[kIrio][i] + x[i];
          break;
        default: {
          const std::int32_t c = g == 4 ? kIrio : g == 5 ? kX : kZ;
          Tpcscpointers cp;
          Tpcsvcrpointers rp;
          Tpcsvcdpointers dp;
          Tpcsvcipointers ip;
          mgctp(c, cp, rp, dp, ip, e_);
          at_write_[g] = csmem_totals().totprecsmemnow;
          EXPECT_TRUE(held(c)) << "group " << g;
          written_[c] = reals()[c];
        }
      }
      mgchmemaftig(g, e_);
      after.push_back(held_list());
      totals_.push_back(csmem_totals().totprecsmemnow);
    }
    return after;
  }

  std::map<std::int32_t, FV> written_;
  std::map<std::int32_t, std::int64_t> at_write_;  // bytes held while a WRITE runs
  std::vector<std::int64_t> totals_;
  std::int32_t next_el_ = 1, next_arg_ = 1;
  std::string e_ = std::string(70, ' ');
};

const FV kIrioWant{4, 8, 12, 16, 20, 24};
const FV kZWant{5, 10, 15, 20, 25, 30};

TEST_F(CoefAllocation, LowMemoryReleasesAfterTheLastUse) {
  const std::vector<std::string> held = run(kLow);
  // X stays to the end: its later WRITE to a Header Array file stops the
  // releasing; IRIO4D goes after its WRITE; the scalar and the mapping stay.
  EXPECT_EQ(held, (std::vector<std::string>{"MAP X SC ", "MAP X IRIO4D SC ", "MAP X IRIO4D Z SC ", "MAP X Z SC ",
                                            "MAP Z SC ", "MAP SC "}));
  EXPECT_EQ(written_[kIrio], kIrioWant);
  EXPECT_EQ(written_[kZ], kZWant);
  // Bytes: MAP 12 and SC 4 throughout, 24 for each 3x2 real array held.
  EXPECT_EQ(totals_, (std::vector<std::int64_t>{40, 64, 88, 64, 40, 16}));
  EXPECT_EQ(csmem_totals().maxprecsmem, 88);
  for (std::int32_t g = 1; g <= 6; ++g) EXPECT_TRUE(mqmgcom1().igdone[at(g)]);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "X.har"));
}

TEST_F(CoefAllocation, MinimumMemoryGivesTheSameValuesThroughScratchFiles) {
  // Group 2 without the later Header Array write of X, so that its whole
  // list is parked and group 3 finds X and IRIO4D back on their files.
  mqmgcom1().flfm[1] = 't';
  const std::vector<std::string> held = run(kMin);
  EXPECT_EQ(held[1], "");
  EXPECT_EQ(written_[kIrio], kIrioWant);
  EXPECT_EQ(written_[kZ], kZWant);
  EXPECT_EQ(written_[kX], (FV{1, 2, 3, 4, 5, 6}));
  for (const char* f : {"X.har", "IRIO4D.har", "SC.har", "MAP.har", "Z.har"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / f)) << f;
  EXPECT_EQ(held.back(), "");
  EXPECT_EQ(totals_.back(), 0);
}

TEST_F(CoefAllocation, MinimumMemoryBringsParkedValuesBackForAWrite) {
  // All three WRITEs to text files: after formula 3 its whole list is
  // parked and released, and each WRITE, which nothing allocates for,
  // gets its coefficient back from the scratch file when it asks for the
  // values.
  mqmgcom1().flfm.assign(3, 't');
  const std::vector<std::string> held = run(kMin, true);
  EXPECT_EQ(held[2], "");
  EXPECT_EQ(written_[kIrio], kIrioWant);
  EXPECT_EQ(written_[kX], (FV{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(written_[kZ], kZWant);
  // Each brought back alone and counted at once, released after its WRITE.
  EXPECT_EQ(at_write_, (std::map<std::int32_t, std::int64_t>{{4, 24}, {5, 24}, {6, 24}}));
  EXPECT_EQ(held[3], "");
  EXPECT_EQ(totals_.back(), 0);
  // Not parked: the hand-out still stops.
  reset_coef_alloc();
  Tpcscpointers cp;
  Tpcsvcrpointers rp;
  Tpcsvcdpointers dp;
  Tpcsvcipointers ip;
  HAR_EXPECT_STOP(mgctp(kZ, cp, rp, dp, ip, e_), 4, "E-Coeff not allocated");
}

TEST_F(CoefAllocation, NeitherModeReleasesNothing) {
  mgalanpc(e_);
  EXPECT_EQ(held_list(), "MAP X IRIO4D Z SC ");
  const std::vector<std::string> held = run(kNone);
  for (const std::string& h : held) EXPECT_EQ(h, "MAP X IRIO4D Z SC ");
  EXPECT_FALSE(mqmgcom1().igdone[0]);
  mgdaac(e_);
  EXPECT_EQ(held_list(), "");
}

TEST_F(CoefAllocation, ReleaseTestsRangesAndWritesTheCvlFile) {
  Mqmgcom1& m = mqmgcom1();
  const std::string cvl = (dir_ / "run.cvl").string();
  const std::int32_t u = open_header_file("run.cvl", "new");
  coef_alloc().wrcvl = true;
  mgslc1().slcun = u;
  run(kLow);
  close_keep(u);
  // Released coefficients, in order, as headers numbered by coefficient.
  const std::int32_t r = open_header_file("run.cvl", "old");
  FV v(6);
  std::string lname(70, ' ');
  getrmc(r, "0003", v, 3, 2, 3, 2, lname, e_);
  EXPECT_EQ(v, kIrioWant);
  EXPECT_EQ(lname, tf_fit("IRIO4D Four-way flows", 70));
  getrmc(r, "0002", v, 3, 2, 3, 2, lname, e_);
  EXPECT_EQ(v, (FV{1, 2, 3, 4, 5, 6}));
  close_keep(r);

  // IRIO4D must be at least 10: the test is made when it is released.
  m.csvrst = {'G', 'E', '1', '0'};
  m.tpcsvr = 4;
  m.csvrp[at(kIrio)] = 1;
  coef_alloc().wrcvl = false;
  m.igdone.assign(m.igdone.size(), false);
  HAR_EXPECT_STOP(run(kLow), 1, "E-Range test failed");
}

TEST_F(CoefAllocation, CvlWritesIntegersOfMoreThanTwoArgumentsAsReals) {
  // 6 N2(S,T) and 7 N3(S,T,T), integers, both computed by a formula (group
  // 7) that nothing after needs.
  add_coef("N2", 'i', {1, 2});
  add_coef("N3", 'i', {1, 2, 2});
  group("fm", 3, {6, 7});
  const std::int32_t u = open_header_file("run.cvl", "new");
  coef_alloc().wrcvl = true;
  mgslc1().slcun = u;
  mgbas1().datamaniplowmem = true;
  mgchmembefig(7, e_);
  mgal1c(6, e_);
  mgal1c(7, e_);
  for (std::size_t k = 0; k < 6; ++k) ints()[6][k] = static_cast<std::int32_t>(k + 1);
  for (std::size_t k = 0; k < 12; ++k) ints()[7][k] = static_cast<std::int32_t>(100 + k);
  mgchmemaftig(7, e_);
  close_keep(u);
  EXPECT_FALSE(held(6));
  EXPECT_FALSE(held(7));

  const std::int32_t r = open_header_file("run.cvl", "old");
  tphabasicinfo b2, b3;
  translate_header_info(r, str("0006"), std::nullopt, &b2, nullptr);
  translate_header_info(r, str("0007"), std::nullopt, &b3, nullptr);
  EXPECT_EQ(b2.datatype, "2I");
  EXPECT_EQ(b3.datatype, "RE");
  IV n2(6);
  std::string lname(70, ' ');
  getimc(r, "0006", n2, 3, 2, 3, 2, lname, e_);
  EXPECT_EQ(n2, (IV{1, 2, 3, 4, 5, 6}));
  FV n3(12, -1.0f);
  const std::array<std::int64_t, 15> dims{3, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<std::int64_t, 15> ones{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  getv3_args g;
  g.readunit = r;
  g.header = "0007";
  g.dimarray = dims;
  g.readintosingle = true;
  g.sizesinglearray = 12;
  g.singlearr = array_view<float>(std::span<float>(n3));
  g.stposarray = ones;
  g.hmtoreadarray = dims;
  std::int32_t nd = 0;
  tphasetandeltinfo se;
  tphabasicinfo basic;
  getv3hace(g, lname, nd, se, basic, e_);
  EXPECT_EQ(nd, 3);
  FV want(12);
  for (std::size_t k = 0; k < 12; ++k) want[k] = static_cast<float>(100 + k);
  EXPECT_EQ(n3, want);
  close_keep(r);
}

TEST_F(CoefAllocation, LoopsAndDebugSwitch) {
  Mqmgcom1& m = mqmgcom1();
  mgbas1().datamaniplowmem = true;
  // After group 3, Z is kept by its later text WRITE and IRIO4D's later
  // Header Array WRITE stops the releasing; with debug switch 234 later
  // DISPLAY and WRITE groups keep nothing.
  for (const bool ignore : {false, true}) {
    mgdebg().at(234) = ignore ? 1 : 0;
    for (std::int32_t c : {kX, kIrio, kZ}) mgal1c(c, e_);
    mgchmemaftig(3, e_);
    EXPECT_EQ(held_list(), ignore ? "MAP SC " : "MAP X IRIO4D Z SC ");
  }
  mgdebg() = Mgdebg();

  // Inside a loop nothing is released.
  struct Case {
    std::vector<char> marks;
    std::int32_t code;
    const char* text;
  };
  const std::vector<Case> cases = {{{'b'}, 0, nullptr},
                                   {{'e'}, 4, "E-Expect LoopDepth non-negative"},
                                   {{'x'}, 4, "E-Expect begin or end"}};
  for (const Case& c : cases) {
    m.igtp[0] = "lp";
    m.igtbn[0] = 1;
    m.loopigarray[0].beginendtype = c.marks[0];
    mgal1c(kZ, e_);
    if (c.code == 0) {
      mgchmemaftig(6, e_);
      EXPECT_TRUE(held(kZ));
    } else {
      HAR_EXPECT_STOP(mgchmemaftig(6, e_), c.code, c.text);
    }
  }
}

TEST_F(CoefAllocation, WorkStacksFollowTheLargestSet) {
  dxinc1b::State& st = dxinc1b::state();
  Mqmgcom1& m = mqmgcom1();
  for (const std::int32_t largest : {100, 101}) {
    st.dmmtog = 50;
    m.ssz[1] = largest;
    allril(3, 4, 5, e_);
    mgchmmtog(e_);
    EXPECT_EQ(st.dmmtog, largest == 100 ? 100 : 50);
    EXPECT_EQ(st.rs.size(), static_cast<std::size_t>(st.dmmtog * 3));
    deallril(e_);
  }
}

}  // namespace
}  // namespace hv
