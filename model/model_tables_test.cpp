// Tests of the model-table families: defaults and growth of the set,
// subset, mapping and element tables, coefficient extents, multipliers and
// value vectors, the set-expression stores, stacks and operator codes, the
// small stores' refusals, and the UC5/6/7 file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "core/work_arrays.h"
#include "model/array_sizes.h"
#include "model/coef_tables.h"
#include "model/comp_tables.h"
#include "model/engine_counts.h"
#include "model/engine_stores.h"
#include "model/mapping_tables.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/result_stores.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/ucx_names.h"
#include "model/var_tables.h"

namespace hv {
namespace {

// Exercises the allocation routines of the model tables and the small lookups built on them. Most
// tests allocate with "p", put marker values in, grow or recreate with "d", and check which
// markers survive, since some tables keep their contents and others go back to defaults. The
// tables are shared state, so they are reset before each test. Refusals are checked by exit code
// first and then by the captured text.
class ModelTables : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    reset_set_neighbours();
    reset_mgbas1();
    reset_engine_counts();
  }
  std::string e_ = std::string(70, ' ');
  // `tag` must be the one given to the exit check just before, as the captured output is looked up
  // by it.
  static bool out_has(const char* tag, const std::string& text) {
    return testing_child::read_captured(tag).out.find(text) != std::string::npos;
  }
};

TEST_F(ModelTables, SetsAndSubsetsDefaultsAndGrowth) {
  Mqmgcom1& m = mqmgcom1();
  allst("p", 5, e_);
  EXPECT_EQ(m.mmnst, 5);
  EXPECT_EQ(m.ssz, std::vector<std::int32_t>(5, -1));
  EXPECT_EQ(m.stnamedby, std::vector<char>(5, 'u'));
  m.stnam[4] = "LAST        ";
  m.stnamedby[4] = 's';
  // A marker for the opposite behaviour: names and their origin survive the growth to 8 entries,
  // but every size returns to -1, so sizes must be filled in again after growing.
  m.ssz[0] = 9;
  allst("d", 8, e_);
  EXPECT_EQ(m.mmnst, 8);
  EXPECT_EQ(m.stnam[4], "LAST        ");
  EXPECT_EQ(m.stnamedby[4], 's');
  EXPECT_EQ(m.stnamedby[7], 'u');
  EXPECT_EQ(m.ssz, std::vector<std::int32_t>(8, -1));
  allss("p", 3, e_);
  // The table holds one entry more than the number asked for; only the first three are checked for
  // the default.
  ASSERT_EQ(m.ssmpst.size(), 4u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(m.ssmpst[static_cast<std::size_t>(k)], -9653);
  EXPECT_EQ(m.ssios, std::vector<std::int64_t>(3, -9653));
  // n below 1 gives one entry.
  reset_mqmgcom1();
  allst("p", 0, e_);
  EXPECT_EQ(mqmgcom1().mmnst, 1);
  // The table is still held from the call above, so a second "p" is refused with exit code 1. An
  // unknown action letter exits with 4 instead.
  HV_EXPECT_EXIT_CAPTURED(allst("p", 3, e_), 1, "twice");
  EXPECT_TRUE(out_has("twice", "5014"));
  HV_EXPECT_EXIT_CAPTURED(allst("x", 9, e_), 4, "letter");
  EXPECT_TRUE(out_has("letter", "E-Unexpected ACTION"));
}

TEST_F(ModelTables, ElementNamesAreLostOnRecreation) {
  allel("p", 0, e_);
  EXPECT_EQ(dxinc3().mmel, 1);
  // Written only to show that it is lost: after "d" all four names are blank, unlike the set
  // names, which survive growth.
  dxinc3().stel[0] = "c1          ";
  allel("d", 4, e_);
  EXPECT_EQ(dxinc3().stel, std::vector<std::string>(4, std::string(12, ' ')));
  EXPECT_EQ(dxinc3().longstel[3], std::string(40, ' '));
}

TEST_F(ModelTables, MappingsAndTheirValuesList) {
  Mqmgcom1& m = mqmgcom1();
  mgallmf("p", 0, e_);
  EXPECT_EQ(m.mmnmf, 1);
  EXPECT_EQ(m.mfskippos, std::vector<std::int32_t>{-1});
  // `found` and `mf` start with wrong values, so the checks show that a failed lookup writes both.
  bool found = true;
  std::int32_t mf = 9;
  findmfnumber(1, 2, "m", found, mf, e_);
  EXPECT_FALSE(found);
  EXPECT_EQ(mf, 0);
  mgallmfval("p", 3, e_);
  EXPECT_EQ(m.mfvaluesarray, std::vector<std::int32_t>(3, -1));
  // The one value in use must survive the growth, the new places are filled with -1, and the count
  // of values in use stays at 1.
  m.mfvaluesarray[0] = 7;
  m.topmfvaluesarray = 1;
  mgallmfval("d", 5, e_);
  EXPECT_EQ(m.mfvaluesarray, (std::vector<std::int32_t>{7, -1, -1, -1, -1}));
  EXPECT_EQ(m.topmfvaluesarray, 1);
  HV_EXPECT_EXIT_CAPTURED(mgallmfval("p", 2, e_), 1, "second");
  EXPECT_TRUE(out_has("second", "5014"));
}

TEST_F(ModelTables, MappingLookupByCode) {
  Mqmgcom1& m = mqmgcom1();
  mgallmf("p", 3, e_);
  m.nummf = 3;
  m.mfdomain = {1, 1, 1};
  m.mfcodomain = {2, 2, 2};
  m.mfneededformgordx = {kMappingForInterpreter, kMappingForModelProgram, kMappingForModelProgram};
  bool found = false;
  std::int32_t mf = 0;
  // The trailing blank in the code makes no difference. Mappings 2 and 3 both match, and the lower
  // number is returned.
  findmfnumber(1, 2, "m ", found, mf, e_);
  EXPECT_TRUE(found);
  EXPECT_EQ(mf, 2);
  findmfnumber(1, 2, "d", found, mf, e_);
  EXPECT_EQ(mf, 1);
  // A code that merely begins with a known letter does not match.
  findmfnumber(1, 2, "mx", found, mf, e_);
  EXPECT_FALSE(found);
}

// Coefficient 1 over sets of sizes 3 and 4, 2 a scalar, 3 a string over
// set 1; sets 3 and 4 sized 60000, 60000 and 2 for the 8-byte count.
void coefficients(bool usedouble) {
  Mqmgcom1& m = mqmgcom1();
  std::string e(70, ' ');
  allst("p", 5, e);
  m.numst = 5;
  m.ssz = {3, 4, 60000, 60000, 2};
  allcs(4, e);
  allcss(6, e);
  m.numcs = 4;
  m.csnind = {2, 0, 1, 3};
  // Starts in `csstn`, counted from 1. The scalar shares start 3 with coefficient 3, which is
  // harmless as it has no arguments to read. Coefficient 4 takes sets 3, 4 and 5: 60,000 x 60,000
  // x 2 = 7,200,000,000 values.
  m.csstnp = {1, 3, 3, 4};
  m.csstn = {1, 2, 1, 3, 4, 5};
  m.cstp = {'r', 'i', 's', 'r'};
  // Decides whether the values of a real coefficient go to the single or the double vector, so it
  // must be set before they are obtained.
  mgbas1().usedoublec = usedouble;
}

TEST_F(ModelTables, CoefficientExtentsMultipliersAndPositions) {
  coefficients(false);
  Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(m.cssize, std::vector<std::int64_t>(4, -1));
  all1dxvec("p", true, false, 1, e_);
  const std::vector<std::int32_t> dim = {3, 4, 1, 1, 1, 1, 1};
  const std::vector<std::int64_t> mult = {1, 3, 3, 3, 3, 3, 3};
  for (std::int32_t k = 1; k <= 7; ++k) {
    EXPECT_EQ(m.csdim[at7(m.mmncs, 1, k)], dim[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(m.csmult[at7(m.mmncs, 1, k)], mult[static_cast<std::size_t>(k - 1)]);
  }
  const std::int32_t args[] = {2, 3};
  // With strides 1 and 3 the position is 1 + (2 - 1) x 1 + (3 - 1) x 3 = 8, counted from 1.
  EXPECT_EQ(csarrpos(1, args, e_), 8);
  EXPECT_EQ(m.cssize[0], 12);
  EXPECT_TRUE(m.csisallocated[0]);
  // 3 x 4 values in single precision; the double vector of the same coefficient stays empty.
  EXPECT_EQ(m.dxsinglevectargetarr[0].size(), 12u);
  EXPECT_TRUE(m.dxdoublevectargetarr[0].empty());
  all1dxvec("p", true, false, 2, e_);
  for (std::int32_t k = 1; k <= 7; ++k) {
    EXPECT_EQ(m.csdim[at7(m.mmncs, 2, k)], 1);
    EXPECT_EQ(m.csmult[at7(m.mmncs, 2, k)], 1);
  }
  // A scalar has no arguments and one value, at position 1.
  EXPECT_EQ(csarrpos(2, {}, e_), 1);
  EXPECT_EQ(m.dxintvectargetarr[1].size(), 1u);
  // A string coefficient gets its extents but no vector.
  all1dxvec("p", true, false, 3, e_);
  EXPECT_FALSE(m.csisallocated[2]);
  EXPECT_EQ(m.csdim[at7(m.mmncs, 3, 1)], 3);
  // Beyond the 4-byte range.
  EXPECT_EQ(mgcvsizi8("cs", 4, e_), 7200000000LL);
  HV_EXPECT_EXIT_CAPTURED(mgcvsizi8("cs", 5, e_), 4, "range");
  EXPECT_TRUE(out_has("range", "E - csno out of range"));
}

TEST_F(ModelTables, ValueVectorsFollowThePrecisionAndTheInitialValue) {
  coefficients(true);
  Mqmgcom1& m = mqmgcom1();
  // 2.75 is exact in single precision, so the double values can be compared for equality.
  mgincf() = {true, 2.75f};
  all1dxvec("p", true, true, 1, e_);
  EXPECT_TRUE(m.dxsinglevectargetarr[0].empty());
  EXPECT_EQ(m.dxdoublevectargetarr[0], std::vector<double>(12, 2.75));
  all1dxvec("p", true, true, 2, e_);
  // An integer coefficient takes the whole part of the initial value: 2.75 becomes 2, not 3.
  EXPECT_EQ(m.dxintvectargetarr[1], std::vector<std::int32_t>{2});
  // Obtained already: nothing changes, not even the values.
  m.dxdoublevectargetarr[0][0] = 9.0;
  all1dxvec("p", true, true, 1, e_);
  EXPECT_EQ(m.dxdoublevectargetarr[0][0], 9.0);
  // "p" without obtaining re-initialises; "d" releases.
  all1dxvec("p", false, true, 1, e_);
  EXPECT_EQ(m.dxdoublevectargetarr[0][0], 2.75);
  all1dxvec("d", true, false, 2, e_);
  EXPECT_TRUE(m.csisallocated[1]);
  // The initial value is shared state, so it is put back to its default once the checks that
  // depend on it are done.
  mgincf() = {};
  HV_EXPECT_EXIT_CAPTURED(all1dxvec("q", true, false, 1, e_), 4, "letter");
  EXPECT_TRUE(out_has("letter", "E-Unexpected ACTION: q"));
}

TEST_F(ModelTables, CoefficientFamilyGrowsKeepingOrDiscarding) {
  Mqmgcom1& m = mqmgcom1();
  mqalcs("p", 2, 2, e_);
  EXPECT_EQ(m.csow, std::vector<bool>(2, false));
  // The second entry is marked so that the two ways of growing can be told apart: "d" in `mqalcs`
  // keeps it, while "dnc" in `mqmgalcs` returns it to the default.
  m.csow[1] = true;
  m.csnam[1] = "KEPT        ";
  mqalcs("d", 4, 4, e_);
  EXPECT_EQ(m.mmncs, 4);
  EXPECT_TRUE(m.csow[1]);
  EXPECT_EQ(m.csnam[1], "KEPT        ");
  EXPECT_FALSE(m.csow[3]);
  EXPECT_EQ(m.cslsbn.size(), 4u);
  mqmgalcs("dnc", 5, e_);
  EXPECT_EQ(m.csow, std::vector<bool>(5, false));
  EXPECT_EQ(m.csnam[1], std::string(12, ' '));
}

TEST_F(ModelTables, VariableTablesHaveTheLongerArrays) {
  allvc(1, e_);
  Mqmgcom1& m = mqmgcom1();
  // `vcnind` and `vcwkst` have one entry more than the number of variables, whereas `vcnam` has
  // exactly one per variable.
  EXPECT_EQ(m.vcnind.size(), 2u);
  EXPECT_EQ(m.vcwkst.size(), 2u);
  EXPECT_EQ(m.vcnam.size(), 1u);
  // Seven strides for each variable, whatever its number of arguments.
  EXPECT_EQ(m.vcmult.size(), 7u);
  alloccinfo(0, 0, e_);
  EXPECT_EQ(m.dimeqoccinfo, 1);
  EXPECT_EQ(m.vcoccsinfo.size(), 1u);
  mgalcp("p", 3, e_);
  // For 3 components the integer store has 11 entries each and the real store 2 each.
  EXPECT_EQ(dxcomp().cpint.size(), 33u);
  EXPECT_EQ(dxcomp().cpreal.size(), 6u);
  EXPECT_EQ(dxcomp().cpchar[2], std::string(63, ' '));
}

TEST_F(ModelTables, SetExpressionStoresStacksAndOperators) {
  Mgbas1& b = mgbas1();
  mgantermnsing(3, e_);
  // The zero in the middle is a value of its own; growth must keep the three values in place and
  // add zeros behind them.
  b.ntermssetexp = {2, 0, 1};
  mgrantermnsing(5, e_);
  EXPECT_EQ(b.ntermssetexp, (std::vector<std::int32_t>{2, 0, 1, 0, 0}));
  EXPECT_EQ(b.numsetsingleton, std::vector<std::int32_t>(5, 0));
  mgasetexpstack(true, e_);
  EXPECT_EQ(b.dimsetexpstack, 2);
  b.setexpstartstack = {4, 5};
  mgrasetexpstack(3, e_);
  EXPECT_EQ(b.setexpstartstack[1], 5);
  EXPECT_EQ(b.dimsetexpstack, 3);
  // The stack already has 3 places, so asking for 3 again is refused: the new size has to be
  // larger.
  HV_EXPECT_EXIT_CAPTURED(mgrasetexpstack(3, e_), 4, "same");
  EXPECT_TRUE(out_has("same", "E-Expect to be increasing size"));
  // The place in this list fixes the code: '(' is -1, 'u' is -3 and the backslash is -7. The loop
  // checks both directions, so reordering the list breaks it.
  const char ops[] = {'(', ')', 'u', 'i', '+', '-', '\\'};
  for (std::int32_t k = 0; k < 7; ++k) {
    EXPECT_EQ(mgsetopasint(ops[k], e_), -(k + 1));
    EXPECT_EQ(mgsetopaschar(-(k + 1), e_), ops[k]);
  }
  // Starts as a letter so that the blank written for a value that is no operator can be seen.
  char c = 'x';
  EXPECT_FALSE(mgintissetop(-21, c, e_));
  EXPECT_EQ(c, ' ');
  EXPECT_FALSE(mgintissetop(5, c, e_));
  EXPECT_TRUE(mgintissetop(-3, c, e_));
  EXPECT_EQ(c, 'u');
  // -12 is a stop and not a plain false, unlike -21 and 5, so callers cannot use this function to
  // probe arbitrary negative numbers.
  HV_EXPECT_EXIT_CAPTURED(mgintissetop(-12, c, e_), 4, "gap");
  EXPECT_TRUE(out_has("gap", "E-Unexpected ThisOpInt"));
  HV_EXPECT_EXIT_CAPTURED(mgsetopasint('x', e_), 4, "op");
  EXPECT_TRUE(out_has("op", "E-Unexpected ThisOp:x"));
}

TEST_F(ModelTables, SmallStoresRefuseWhatTheyDoNotHold) {
  // Asking for 0 entries leaves the array empty but still held, so the next request is refused
  // until `hvdiw` releases it.
  hvaiw(0, e_);
  EXPECT_TRUE(hviwk::state().iwork.empty());
  HV_EXPECT_EXIT_CAPTURED(hvaiw(2, e_), 1, "held");
  EXPECT_TRUE(out_has("held", "5014"));
  hvdiw(e_);
  // No matching request was made before this release, so it stops with exit code 4.
  HV_EXPECT_EXIT_CAPTURED(hvdrw(e_), 4, "free");
  EXPECT_TRUE(out_has("free", "Trying to deallocate something not allocated"));
  HV_EXPECT_EXIT_CAPTURED(hvarwi8(std::int64_t{1} << 62, e_), 1, "huge");
  mgacsall("v", 5, e_);
  // Repeating the request is accepted here, in contrast to the work array above, and the strings
  // are blank afterwards.
  mgacsall("v", 5, e_);
  EXPECT_EQ(hvaccsum().varaccsumstrings, std::vector<std::string>(5, std::string(132, ' ')));
  EXPECT_EQ(hvaccsum().numvarsumstrings, 0);
  HV_EXPECT_EXIT_CAPTURED(mgacsall("x", 1, e_), 4, "type");
  EXPECT_TRUE(out_has("type", "E-Unexpected SumType"));
  HV_EXPECT_EXIT_CAPTURED(mgalcp("x", 1, e_), 4, "cp");
  EXPECT_TRUE(out_has("cp", "E-Unexpected ACTION"));
}

TEST_F(ModelTables, WorkFileNamesFromTheCommandFile) {
  struct Case {
    const char* cmf;
    std::int32_t kmstsl, ksint;
    const char* name;
  };
  // The name is the command file without its ".cmf", then `ksint`, then `kmstsl`, and the
  // extension number is `kmstsl` + 4: 2 and 3 give "-3-2.uc6". For `kmstsl` 4 the second number is
  // left out. Earlier dots stay, as in "run.base", and a dot in a directory name is not taken for
  // an extension.
  const Case cases[] = {
      {"sim.cmf", 2, 3, "sim-3-2.uc6"},       {"sim.cmf", 4, 12, "sim-12.uc8"},
      {"run.base.cmf", 1, 1, "run.base-1-1.uc5"}, {"x.cmf", 1, 10, "x-10-1.uc5"},
      {"plain", 3, 2, "plain-2-3.uc7"},        {"/w/run.v2/sim", 2, 3, "/w/run.v2/sim-3-2.uc6"},
  };
  for (const Case& c : cases) {
    hvbas1().cmdfil = tf_fit(c.cmf, 512);
    std::string name(512, ' ');
    getucxfilename(c.kmstsl, c.ksint, name, e_);
    // Both sides are padded to 512 characters, so the comparison also proves that nothing is left
    // behind the name.
    EXPECT_EQ(name, tf_fit(c.name, 512)) << c.cmf;
  }
  std::string name(512, ' ');
  HV_EXPECT_EXIT_CAPTURED(getucxfilename(5, 1, name, e_), 4, "kmstsl");
  EXPECT_TRUE(out_has("kmstsl", "E-Unexpected KMSTSL"));
}

TEST_F(ModelTables, PlaceholderViewsHaveOneElement) {
  Tpcsvcipointers p;
  mginitipv3(p, e_);
  // The first seven views have ranks 1 to 7, each with an upper bound of 1 in its first dimension.
  for (std::size_t r = 0; r < 7; ++r) {
    EXPECT_EQ(p.pivalues[r].rank, static_cast<std::int32_t>(r + 1));
    EXPECT_EQ(p.pivalues[r].upper[0], 1);
  }
  *p.pivalues[2].data = 42;
  // The write through the rank 3 view must land in its own placeholder and leave its neighbour at
  // 0.
  EXPECT_EQ(placeholders().tempia[2], 42);
  EXPECT_EQ(placeholders().tempia[1], 0);
  EXPECT_EQ(p.pivalues[8].data, nullptr);
}

}  // namespace
}  // namespace hv
