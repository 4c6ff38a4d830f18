// The set builder on tables made in code: which pass builds a set, the
// size rules and their stops, the condition set's map, the size check
// against the maximum, and the placement of blocks of size 0; with the
// capacity growth, the subset-map store and the ranking of elements that
// it relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/capacity_growth.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/ranked_sets.h"
#include "model/set_builder.h"
#include "model/setexp_stacks.h"
#include "model/set_tables.h"
#include "model/statement_groups.h"
#include "model/subset_map_store.h"

namespace hv {
namespace {

// Each test starts from reset tables and sets the pass flags it needs, because mgst takes its
// input from shared records rather than from arguments.
class SetBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    reset_set_neighbours();
    reset_mgbas1();
    reset_engine_counts();
    reset_subset_map_store();
    psimmod1() = Psimmod1();
    mgrun1().fstpas = false;
    allst("p", 10, e_);
    allss("p", 5, e_);
    allig(10, e_);
    allel("p", 1, e_);
    allssm("p", 1, e_);
    Dxinc1& d = dxinc1();
    // With fstpas false, a set of code 'n' is built only if prelim is true, so this default lets
    // the sets from add_set be built.
    d.prelim = d.dopre = true;
    d.runtsz = d.runtel = d.runtss = d.runtcs = true;
  }
  // Set n with one SET statement group of the same number.
  void add_set(const std::string& name, char tp, char szst, std::int32_t szub, char elst = 'n', char status = 'k') {
    // The old numst serves as the 0-based slot and the raised numst as the 1-based set number in
    // igtbn. Group and set numbers agree only while both are added here, together.
    Mqmgcom1& m = mqmgcom1();
    const auto k = static_cast<std::size_t>(m.numst);
    ++m.numst;
    m.stnam[k] = tf_fit(name, 12);
    m.sttp[k] = tp;
    m.stszst[k] = szst;
    m.stszub[k] = szub;
    m.stelstorig[k] = elst;
    m.stelst[k] = status;
    m.stadd[k] = 0;
    m.stistm[k] = tf_fit("", 6);
    ++m.numig;
    m.igtp[k] = "st";
    m.igtbn[k] = m.numst;
    m.igvodurar[k] = 'n';
  }
  // For a range set the two fields are its first and last index. Condition sets use the same
  // fields for set numbers, as the condition test does.
  void stem(std::int32_t set, const std::string& st, std::int32_t first, std::int32_t last) {
    const auto k = static_cast<std::size_t>(set - 1);
    mqmgcom1().stistm[k] = tf_fit(st, 6);
    mqmgcom1().stisin[k] = first;
    mqmgcom1().stiein[k] = last;
  }
  // Suits only builds that return: a failing mgst ends the process, so stops are tested with
  // HV_EXPECT_EXIT_CAPTURED instead.
  std::string built(std::int32_t igno, const std::string& tag = "build") {
    testing::internal::CaptureStdout();
    mgst("mg", igno, false, e_);
    (void)tag;
    return testing::internal::GetCapturedStdout();
  }
  // The tag must be the one given to HV_EXPECT_EXIT_CAPTURED for the run whose output is wanted.
  static std::string captured(const char* tag) { return testing_child::read_captured(tag).out; }
  std::string e_ = std::string(70, ' ');
};

TEST_F(SetBuilder, OnlyThePassThatBuildsASetPrintsAndSizesIt) {
  add_set("FIX", 'n', 'f', 3, 'n', 'u');
  add_set("LATE", 'n', 'f', 2, 'n', 'u');
  mqmgcom1().igvodurar[1] = 'y';
  EXPECT_EQ(built(1), " Set 'FIX'\n   [Set has size 3.]\n");
  EXPECT_EQ(mqmgcom1().ssz[0], 3);
  // The VoduRar set waits for the second VoduRar pass.
  EXPECT_EQ(built(2), "");
  // mgst returns ahead of the size step, so the size keeps its value from the set-up.
  EXPECT_EQ(mqmgcom1().ssz[1], -1);
  // The first pass of a calculation after a preliminary pass builds
  // nothing, and a later pass that is not preliminary neither.
  dxinc1().prelim = false;
  // With didpre and fstpas both true, pass_builds refuses every code, even 'y' with vodurarpass2
  // set.
  dxinc1().didpre = true;
  mgrun1().fstpas = true;
  psimmod1().vodurarpass2 = true;
  EXPECT_EQ(built(1), "");
  EXPECT_EQ(built(2), "");
  // Past the first pass didpre no longer matters: 'n' follows prelim, now false, while 'y' follows
  // vodurarpass2, still true.
  mgrun1().fstpas = false;
  EXPECT_EQ(built(1), "");
  EXPECT_EQ(built(2), " Set 'LATE'\n   [Set has size 2.]\n");
}

TEST_F(SetBuilder, IntertemporalRangesAndTheirSizes) {
  add_set("T", 'i', 'e', 0, 'i');
  stem(1, "p", 0, 2);
  built(1);
  const Dxinc3& el = dxinc3();
  // The size is 2 - 0 + 1 = 3. It may exceed the maximum of 0 because runtsz is true.
  EXPECT_EQ(mqmgcom1().ssz[0], 3);
  EXPECT_EQ(el.stel[0], tf_fit("p[0]", 12));
  EXPECT_EQ(el.stel[2], tf_fit("p[2]", 12));
  EXPECT_EQ(dxinc1().tpstel, 3);
  // A last index below the first: size 0, and the next set starts at the
  // same place; with a fixed maximum that is not 0 it stops.
  add_set("NONE", 'i', 'e', 0, 'i');
  // 1 - 5 + 1 gives -3, which is raised to 0. The block address is still set, to 4, just after T's
  // three elements.
  stem(2, "q", 5, 1);
  EXPECT_EQ(built(2), " Set 'NONE'\n   [Set has size 0.]\n");
  EXPECT_EQ(mqmgcom1().stadd[1], 4);
  add_set("AFTER", 'i', 'e', 0, 'i');
  stem(3, "r", 1, 1);
  built(3);
  EXPECT_EQ(mqmgcom1().stadd[2], 4);
  // Size type 'f' demands equality with the maximum, and the range gives 0 against 2. This stop
  // does not depend on runtsz.
  add_set("FIXED", 'i', 'f', 2, 'i');
  stem(4, "s", 5, 1);
  HV_EXPECT_EXIT_CAPTURED(mgst("mg", 4, false, e_), 4, "fixed");
  EXPECT_NE(captured("fixed").find("E-Size and Max size expected equal"), std::string::npos);
}

TEST_F(SetBuilder, SizeAboveTheMaximumStopsUnlessSettledAtRunTime) {
  add_set("T", 'i', 'e', 2, 'i');
  // 2012 - 2010 + 1 = 3 against a maximum of 2. Size type 'e' skips the equality test in the size
  // step, so the excess is caught by the later size check.
  stem(1, "y", 2010, 2012);
  dxinc1().runtsz = false;
  HV_EXPECT_EXIT_CAPTURED(mgst("mg", 1, false, e_), 1, "fixed");
  const std::string out = captured("fixed");
  EXPECT_NE(out.find("  Error in specifying size of set 'T'.\n  Specified size 3 exceeds maximum size 2.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("E-Unexpected set size"), std::string::npos);
  // The same set now builds, and its maximum is raised from 2 to the size found, 3.
  dxinc1().runtsz = true;
  built(1);
  EXPECT_EQ(mqmgcom1().stszub[0], 3);
  EXPECT_EQ(dxinc3().stel[2], tf_fit("y[2012]", 12));
}

TEST_F(SetBuilder, ConditionSetCompactsTheMapOfItsSubset) {
  Mqmgcom1& m = mqmgcom1();
  add_set("BIG", 'n', 'f', 4, 'i');
  // The type becomes intertemporal after add_set, so the size comes from the range 1 to 4 and must
  // equal the fixed maximum of 4.
  m.sttp[0] = 'i';
  stem(1, "e", 1, 4);
  built(1);
  add_set("SOME", 'n', 'e', 4, 'F');
  // Equal codes in both fields make mgst look for a derived construction; differing codes would
  // leave the set plain.
  m.stiscn[1] = m.stiecn[1] = -200;
  m.stisin[1] = 1;
  // The big set gives the number of entries, 4, and the subset in stiein gives where they start,
  // here position 2 of the store.
  m.stiein[1] = 1;
  m.ssmpst[0] = 2;
  allssm("d", 6, e_);
  // Positions 2 to 5 hold 0, 1, 0, 1, so elements 2 and 4 are kept and the region becomes 2, 4, 0,
  // 0. The 9 at either end shows that neighbouring entries are untouched.
  dxinc6().ssmp = {9, 0, 1, 0, 1, 9};
  dxinc6().nssmp = 5;
  built(2);
  EXPECT_EQ(m.ssz[1], 2);
  EXPECT_EQ(dxinc6().ssmp, (std::vector<std::int64_t>{9, 2, 4, 0, 0, 9}));
  // In a preliminary pass with runtss true the count of kept elements is added, 5 + 2 = 7, rather
  // than the maximum of 4.
  EXPECT_EQ(dxinc6().nssmp, 7);
  EXPECT_EQ(dxinc3().stel[4], tf_fit("e[2]", 12));
  EXPECT_EQ(dxinc3().stel[5], tf_fit("e[4]", 12));
  // A map region that runs past the store is compacted but its tail is
  // not cleared: nothing is written beyond the store.
  add_set("NONE", 'n', 'e', 4, 'F');
  m.stiscn[2] = m.stiecn[2] = -200;
  m.stisin[2] = 1;
  m.stiein[2] = 2;
  // The region would cover positions 4 to 7 of a store of 6, so only three entries are read: 0, 0
  // and 9. None equals 1, which gives size 0.
  m.ssmpst[1] = 4;
  built(3);
  EXPECT_EQ(m.ssz[2], 0);
  EXPECT_EQ(dxinc6().ssmp.size(), 6u);
}

TEST_F(SetBuilder, StopsOfTheClassification) {
  add_set("S", 'x', 'f', 1, 'n', 'u');
  // The group kind is tested before the set number is even read, so the odd set type 'x' plays no
  // part yet.
  mqmgcom1().igtp[0] = "ss";
  HV_EXPECT_EXIT_CAPTURED(mgst("mg", 1, false, e_), 4, "kind");
  EXPECT_NE(captured("kind").find("E-Expect set here"), std::string::npos);
  mqmgcom1().igtp[0] = "st";
  HV_EXPECT_EXIT_CAPTURED(mgst("mg", 1, false, e_), 4, "rule");
  const std::string out = captured("rule");
  EXPECT_NE(out.find(" TYPE=\"x\", SZST=\"f\"\n ELST=\"n\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("E-Unexpected TYPE, SZST and/or ELST"), std::string::npos);
  mqmgcom1().sttp[0] = 'i';
  // A derived construction other than equality needs type 'n'. This is tested before the pass is
  // chosen, so it stops in passes that would not build the set too.
  mqmgcom1().stiscn[0] = mqmgcom1().stiecn[0] = -140;
  HV_EXPECT_EXIT_CAPTURED(mgst("mg", 1, false, e_), 4, "type");
  EXPECT_NE(captured("type").find("E-Unexpected ISCOMP/SETCND,TYPE"), std::string::npos);
}

TEST_F(SetBuilder, ComplementOfUnknownElementsInKnownOnesHasASizeButNoNames) {
  Mqmgcom1& m = mqmgcom1();
  // BIG's names came with the model: its block is in place.
  add_set("BIG", 'n', 'f', 5, 'f');
  m.stadd[0] = 1;
  dxinc1().tpstel = 5;
  allel("d", 5, e_);
  built(1);
  add_set("LIT", 'n', 'f', 2, 'n', 'u');
  built(2);
  add_set("REST", 'n', 'e', 5, 'E', 'u');
  m.stiscn[2] = m.stiecn[2] = -100;
  mgantermssetexp(m.mmnst, e_);
  mgasetexparray(3, e_);
  m.stszub[2] = 5;
  // Set 3 has three terms and the sets before it none, so its terms start at the first entry: set
  // 1, operator -6, set 2. BIG is known and LIT unknown, so only the size is worked out, 5 - 2 =
  // 3.
  mgbas1().ntermssetexp = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
  mgbas1().setexparray = {1, -6, 2};
  EXPECT_EQ(built(3), " Set 'REST'\n   [Set has size 3.]\n");
  EXPECT_EQ(dxinc1().tpstel, 5);
  EXPECT_EQ(m.stadd[2], 0);
  // The same expression for a set marked known.
  m.stelst[2] = 'k';
  // This code gets past the classification, so the stop comes from expression_set, after it prints
  // both operands. The code restored below stops earlier, in the classification itself.
  m.stiscn[2] = m.stiecn[2] = -150;
  HV_EXPECT_EXIT_CAPTURED(mgst("mg", 3, false, e_), 4, "known");
  const std::string out = captured("known");
  EXPECT_NE(out.find(" BIGSETNO=1, LITSETNO=2,\n  STELST(BIGSETNO)=k, STELST(LITSETNO)=u\n STELST(SETNO)=k, SETNO=3\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("E-Expect stelstUnknown"), std::string::npos);
  m.stiscn[2] = m.stiecn[2] = -100;
  HV_EXPECT_EXIT_CAPTURED(mgst("mg", 3, false, e_), 4, "ku");
  EXPECT_NE(captured("ku").find("E-Expected simple KU set complement"), std::string::npos);
}

TEST_F(SetBuilder, GrowthOfTheElementTableAndTheSubsetMapStore) {
  allel("d", 100, e_);
  dxinc3().stel[99] = tf_fit("last", 12);
  // Asking for 120 takes the capacity from 100 to 150, half as much again, while asking for 400
  // gives exactly 400. A request below the capacity changes nothing.
  mgincp(120, 100, "MMEL", e_);
  EXPECT_EQ(dxinc3().mmel, 150);
  EXPECT_EQ(dxinc3().stel[99], tf_fit("last", 12));
  mgincp(400, 150, "MMEL", e_);
  EXPECT_EQ(dxinc3().mmel, 400);
  mgincp(10, 400, "MMEL", e_);
  EXPECT_EQ(dxinc3().mmel, 400);
  // The current value passed in must match the table's capacity: 7 against 400 stops.
  HV_EXPECT_EXIT_CAPTURED(mgincp(500, 7, "MMEL", e_), 4, "cur");
  EXPECT_NE(captured("cur").find("E-curval/MMEL problem"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(mgincp(500, 7, "OTHER", e_), 4, "name");
  EXPECT_NE(captured("name").find("E-Unexpected DNAME 'OTHER'"), std::string::npos);
  dxinc6().ssmp = {5};
  mgincpi8(3, 1, "DSSMP", e_);
  EXPECT_EQ(dxinc6().dssmp, 3);
  EXPECT_EQ(dxinc6().ssmp, (std::vector<std::int64_t>{5, 0, 0}));
}

TEST_F(SetBuilder, RankedElementsUpAndDown) {
  allel("d", 10, e_);
  Dxinc3& el = dxinc3();
  el.stel[0] = "a";
  el.stel[1] = "b";
  el.stel[2] = "c";
  el.longstel[0] = "A";
  const std::vector<float> v = {3.0f, 1.0f, 2.0f};
  // Ascending values 1, 2, 3 belong to b, c, a, whose names go to positions 4 to 6. The long name
  // travels with its element, so A lands beside a.
  mgstrnk(3, false, 1, 4, el.mmel, el.stel, v, e_);
  EXPECT_EQ(std::vector<std::string>(el.stel.begin() + 3, el.stel.begin() + 6), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(el.longstel[5], "A");
  mgstrnk(3, true, 1, 7, el.mmel, el.stel, v, e_);
  EXPECT_EQ(std::vector<std::string>(el.stel.begin() + 6, el.stel.begin() + 9), (std::vector<std::string>{"a", "c", "b"}));
  // One element read from position 2 gives b, written to position 10, the last of the table.
  mgstrnk(1, true, 2, 10, el.mmel, el.stel, v, e_);
  EXPECT_EQ(el.stel[9], "b");
}

}  // namespace
}  // namespace hv
