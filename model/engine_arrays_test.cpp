// Tests of the engine's array stores: the extents and first contents every
// allocator gives (those of the set-up included), the refusal of a second allocation (and the four that
// replace their group instead), memory that cannot be had, and the
// releases that stop when a later array of their group is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "model/alloc_limit.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/engine_stores.h"
#include "model/mqmgcom1.h"

namespace hv {
namespace {

using Sizes = std::vector<std::int64_t>;

// Gives -1 for an array that is not allocated, so that it cannot pass for an allocated array of
// length 0. The length is in stored values: all dimensions, and every character of an entry.
template <class T>
std::int64_t sz(const EngineArray<T>& a) {
  return a.allocated ? static_cast<std::int64_t>(a.v.size()) : -1;
}
// For stores held as plain vectors. Unlike `sz` it gives 0 both for an empty vector and for one
// never sized.
template <class V>
std::int64_t vs(const V& v) {
  return static_cast<std::int64_t>(v.size());
}

// One allocator: how to call it, what it sizes (array lengths in values or
// characters, then its size variables), and what n should give.
struct Allocator {
  const char* name;  // as in its stop messages
  // Takes the size alone; routines with further arguments are wrapped in a lambda that supplies
  // them.
  std::function<void(std::int32_t, std::string&)> call;
  // Reads the stores when called, not when the table is built, so it shows the state after the
  // latest allocation.
  std::function<Sizes()> got;
  std::function<Sizes(std::int64_t)> want;
  // True where a second call releases the old group and takes the new size; false where it stops
  // the run.
  bool replaces;
};

// MMSBT = 1 and DMSTSL = 3 throughout.
std::vector<Allocator> allocators() {
  // Static, because the lambdas outlive this call and use these names later; references to
  // ordinary locals would be gone by then.
  static Dxinc5& d = dxinc5();
  static Dxinc1& d1 = dxinc1();
  static Mqmgcom1& m = mqmgcom1();
  // Array lengths are clamped at 0 while size variables keep the raw `n`, hence `lo(n)` beside
  // plain `n` in the rows below. The lambdas copy this helper, as it is a local.
  auto lo = [](std::int64_t n) { return std::max<std::int64_t>(n, 0); };
  // In each row `got` and `want` must list their figures in the same order, as they are compared
  // as whole vectors. The factor 6 for MSTSOL is (MMSBT + 1) x DMSTSL = 2 x 3, and the factor 2
  // for LSTSOL and CUMCOL is MMSBT + 1.
  return {
      {"ALL_NewtErr", all_newterr, [&] { return Sizes{sz(d.newterr), d.newterr_dim}; },
       [=](std::int64_t n) { return Sizes{lo(n), n}; }, false},
      {"ALL_SIM1", all_sim1,
       [&] {
         // For `n` = 4 the last three figures are 36, 47 and 47; for `n` = 0 they are 0, 7 and 7,
         // since the 7 does not depend on `n`.
         return Sizes{sz(d.rhs), sz(d.itrefy), sz(d.itrefr), sz(d.itrfar), vs(d.itrefaccwarnvalues), sz(d.itrfdr),
                      sz(d.iww), sz(d.ikeep1), d.dkeep1};
       },
       [=](std::int64_t n) { return Sizes{lo(n), lo(n), lo(n), lo(n), lo(n), lo(n), 9 * lo(n), 10 * n + 7, 10 * n + 7}; },
       true},
      {"ALL_SCAL", all_scal, [&] { return Sizes{sz(d.rscal), sz(d.cscal), d.dscal}; },
       [=](std::int64_t n) { return Sizes{lo(n), lo(n), n}; }, true},
      {"ALL_MSTSOL", all_mstsol, [&] { return Sizes{sz(d.mstsol), d.dim1_mstsol}; },
       [=](std::int64_t n) { return Sizes{6 * lo(n), n}; }, false},
      {"ALL_LSTSOL", all_lstsol, [&] { return Sizes{sz(d.lstsol), d.dim1_lstsol}; },
       [=](std::int64_t n) { return Sizes{2 * lo(n), n}; }, false},
      {"ALL_SOL1", all_sol1, [&] { return Sizes{sz(d.fulsol), sz(d.cpmsol)}; },
       [=](std::int64_t n) { return Sizes{lo(n), lo(n)}; }, false},
      {"ALL_LEVRES", all_levres, [&] { return Sizes{sz(d.levres), d.dlevres}; },
       [=](std::int64_t n) { return Sizes{lo(n), n}; }, false},
      {"ALLMV ", allmv,
       [&] {
         return Sizes{sz(d.mvmaxp), sz(d.mvmaxc), sz(d.mvmeap), sz(d.mvmeac), sz(d.mvsint), sz(d.mvxtpc), d.dimmv};
       },
       [=](std::int64_t n) { return Sizes{lo(n), lo(n), lo(n), lo(n), lo(n), lo(n), n}; }, false},
      {"ALLDATNFGA", alldatnfga, [&] { return Sizes{sz(d.datnfga), d.dimdatnfga}; },
       [=](std::int64_t n) { return Sizes{4 * lo(n), n}; }, false},
      {"ALLFGA", allfga, [&] { return Sizes{sz(d.vnfga), d.dvnfga}; },
       [=](std::int64_t n) { return Sizes{6 * lo(n), n}; }, false},
      {"ALLLVA", [](std::int32_t n, std::string& e) { alllva(n, true, e); },
       [&] { return Sizes{sz(d.prelev), sz(d.pstlev), sz(d.prelvi), sz(d.pstlvi), d.mmlval}; },
       [=](std::int64_t n) { return Sizes{lo(n), lo(n), lo(n), lo(n), n}; }, true},
      {"ALLSRW", allsrw, [&] { return Sizes{sz(d.simrw), d.dsimrw}; },
       [=](std::int64_t n) { return Sizes{lo(n), n}; }, true},
      {"ALLMNC", allmnc,
       [&] {
         return Sizes{sz(d.colptr), sz(d.xshock), sz(d.xshoc2), sz(d.xshoc3), sz(d.lhsmap), sz(d.env), sz(d.shenv),
                      sz(d.bgset1), sz(d.sbset1), sz(d.cpxnap), sz(d.cpshap), sz(d.cpfsol), d.mmncol};
       },
       [=](std::int64_t n) {
         // COLPTR is expected at `lo(n + 1)`, so it has one entry for `n` = 0 while the others are
         // empty. SHENV, seventh in the list, has two columns.
         const std::int64_t m = lo(n);
         return Sizes{lo(n + 1), m, m, m, m, m, 2 * m, m, m, m, m, m, n};
       },
       false},
      {"ALLMNR", allmnr, [&] { return Sizes{sz(d.cumcol), d.mmnrow}; },
       [=](std::int64_t n) { return Sizes{2 * lo(n), n}; }, false},
      {"ALLBNC", allbnc, [&] { return Sizes{sz(d.endsol), sz(d.pndsol), d.mbncol}; },
       [=](std::int64_t n) { return Sizes{lo(n), lo(n), n}; }, false},
      {"ALLMLI", allmli, [&] { return Sizes{sz(d.exlst), sz(d.endlst), sz(d.shlst), sz(d.sblist), d.mmlist}; },
       [=](std::int64_t n) { return Sizes{lo(n), lo(n), lo(n), lo(n), n}; }, false},
      {"ALLSH ", allsh, [&] { return Sizes{sz(d.shock), d.mmshk}; },
       [=](std::int64_t n) { return Sizes{lo(n), n}; }, false},
      {"ALLIN ", allin, [&] { return Sizes{vs(d.innam), d.mmnin}; }, [=](std::int64_t n) { return Sizes{lo(n), n}; },
       false},
      {"ALLCMV", allcmv, [&] { return Sizes{vs(m.csmvc), m.dcsmvc}; }, [=](std::int64_t n) { return Sizes{lo(n), n}; },
       false},
      {"ALLCSS", allcss, [&] { return Sizes{vs(m.csstn), m.dcsstn}; }, [=](std::int64_t n) { return Sizes{lo(n), n}; },
       false},
      {"ALLVCS", allvcs, [&] { return Sizes{vs(m.vcstn), m.dvcstn}; }, [=](std::int64_t n) { return Sizes{lo(n), n}; },
       false},
      {"ALCSVR", alcsvr, [&] { return Sizes{vs(m.csvrst), m.dcsvrst}; },
       [=](std::int64_t n) { return Sizes{lo(n), n}; }, false},
      {"AllOccInfo", [](std::int32_t n, std::string& e) { alloccinfo(n, 2 * n, e); },
       [&] { return Sizes{vs(m.eqoccinfo), vs(m.vcoccinfo), vs(m.vcoccsinfo), m.dimeqoccinfo, m.dimvcoccinfo}; },
       [=](std::int64_t n) {
         // This group raises a size below 1 to 1 and records the raised value: `n` = 0 gives 1
         // throughout, while `n` = 4 gives 4, 8, 8, 4, 8.
         const std::int64_t a = std::max<std::int64_t>(n, 1), b = std::max<std::int64_t>(2 * n, 1);
         return Sizes{a, b, b, a, b};
       },
       false},
      {"ALLBVS", allbvs, [&] { return Sizes{vs(d1.bvcstn), d1.dbvcsn}; },
       [=](std::int64_t n) { return Sizes{lo(n), n}; }, false},
      {"ALLCVS", allcvs, [&] { return Sizes{vs(d1.cvcstn), d1.dcvcsn}; },
       [=](std::int64_t n) { return Sizes{lo(n), n}; }, false},
      {"ALLBVC", allbvc,
       [&] {
         // Each column counts one element per entry, whatever its text width, so no width factor
         // appears here.
         return Sizes{vs(d1.bvcncp), vs(d1.bvcnin), vs(d1.sbcomp), vs(d1.bvcnam), vs(d1.bvctp), vs(d1.vclvc1),
                      vs(d1.bvclvn), d1.mmnbvc};
       },
       [=](std::int64_t n) { return Sizes{lo(n), lo(n), lo(n), lo(n), lo(n), lo(n), lo(n), n}; }, false},
      {"ALLCVC", allcvc,
       [&] {
         return Sizes{vs(d1.cvcncp), vs(d1.cvcnin), vs(d1.excmp), vs(d1.endcmp), vs(d1.shcomp), vs(d1.oncomp),
                      vs(d1.colbfc), vs(d1.cvcnam), vs(d1.ovname), vs(d1.cvctp), vs(d1.cvcvpqtype), vs(d1.cvclvn),
                      d1.mmncvc};
       },
       [=](std::int64_t n) {
         const std::int64_t m = lo(n);
         return Sizes{m, m, m, m, m, m, m, m, m, m, m, m, n};
       },
       false},
  };
}

class EngineArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    fresh();
  }
  // Puts the default limit back, so that a test that lowered it cannot make allocations fail in
  // the next one.
  void TearDown() override { alloc_limit().max_entries = AllocLimit{}.max_entries; }
  static void fresh() {
    reset_engine_arrays();
    reset_mqmgcom1();
    // Set after the resets, which would otherwise undo them, and before any allocator runs,
    // because the extents of MSTSOL, LSTSOL, SHENV and CUMCOL are worked out from them.
    dxinc5().mmsbt = 1;
    dxinc5().dmstsl = 3;
  }
  // The tag must be the one given to the captured run whose output is to be searched.
  static bool out_has(const std::string& tag, const std::string& text) {
    return testing_child::read_captured(tag).out.find(text) != std::string::npos;
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(EngineArrays, EveryAllocatorGivesItsExtentsAndSizes) {
  for (const std::int32_t n : {4, 1, 0}) {
    // The groups stay allocated after each pass, so without new stores the second size would stop
    // at the first allocator that does not replace its group.
    fresh();
    for (const Allocator& a : allocators()) {
      a.call(n, e_);
      EXPECT_EQ(a.got(), a.want(n)) << a.name << " n=" << n;
    }
  }
  // A size below 1 still leaves the group allocated: a second call stops.
  EXPECT_TRUE(dxinc5().iww.allocated);
  // Relies on 0 being the last size in the loop above: IWW then has 9 x 0 entries but keeps its
  // flag.
  EXPECT_TRUE(dxinc5().iww.v.empty());
  // Successful allocations leave the message string as it was, 70 blanks.
  EXPECT_EQ(e_, std::string(70, ' '));
}

TEST_F(EngineArrays, FirstContents) {
  Dxinc5& d = dxinc5();
  all_mstsol(1, e_);
  all_lstsol(3, e_);
  allmv(2, e_);
  allmnc(2, e_);
  allbnc(2, e_);
  all_sol1(2, e_);
  alllva(2, true, e_);
  // 1 x (MMSBT+1) x DMSTSL zeros, indexed (row, subtotal, calculation).
  EXPECT_EQ(d.mstsol.v.size(), 6u);
  // The third extent comes from DMSTSL, set to 3 in `fresh`.
  EXPECT_EQ(d.mstsol.n3, 3);
  EXPECT_TRUE(std::all_of(d.mstsol.v.begin(), d.mstsol.v.end(), [](float x) { return x == 0.0f; }));
  // With extents 1, 2 and 3 the offset is ((3 - 1) x 2 + (2 - 1)) x 1 + 0 = 5, the last of the six
  // values. The next line finds it there.
  d.mstsol(1, 2, 3) = 5.0f;
  EXPECT_EQ(d.mstsol.v.back(), 5.0f);
  // The single-precision float nearest to -167.123, in every element.
  EXPECT_TRUE(std::all_of(d.lstsol.v.begin(), d.lstsol.v.end(), [](float x) { return x == -167.123f; }));
  // Letters must start as blanks and figures as zeros; the lines that follow sample both kinds
  // from several groups.
  EXPECT_EQ(d.mvxtpc.v, (limited_vector<char>{' ', ' '}));
  EXPECT_EQ(d.mvsint.v, (limited_vector<std::int32_t>{0, 0}));
  EXPECT_EQ(d.cpxnap.v, (limited_vector<char>{' ', ' '}));
  EXPECT_EQ(d.cpshap.v, (limited_vector<char>{' ', ' '}));
  EXPECT_EQ(d.lhsmap.v, (limited_vector<std::int32_t>{0, 0}));
  EXPECT_EQ(d.cpfsol.v, (limited_vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(d.endsol.v, (limited_vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(d.fulsol.v, (limited_vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(d.pstlvi.v, (limited_vector<float>{0.0f, 0.0f}));
  // dxinc1 text columns come blank at their widths.
  allcvc(2, e_);
  allbvc(1, e_);
  // Index 1 is the second of the two entries, as these plain vectors count from 0, so the blank
  // fill is seen to reach past the first.
  EXPECT_EQ(dxinc1().cvcnam[1], std::string(15, ' '));
  EXPECT_EQ(dxinc1().cvclvn[0], std::string(12, ' '));
  EXPECT_EQ(dxinc1().bvctp, std::vector<char>{' '});
}

TEST_F(EngineArrays, SecondAllocationStopsUnlessTheGroupIsReplaced) {
  for (const Allocator& a : allocators()) {
    // Each allocator starts from empty stores, so a stop can only come from its own second call.
    fresh();
    a.call(2, e_);
    if (a.replaces) {
      // A size other than the first shows that both the arrays and the recorded size are new, with
      // nothing left from 2.
      a.call(5, e_);
      EXPECT_EQ(a.got(), a.want(5)) << a.name;
      continue;
    }
    // The allocator's name in the tag keeps the captured output of one row apart from that of the
    // others.
    const std::string tag = std::string("again.") + a.name;
    // Exit code 1 goes with a refused allocation; a failed release ends with 4 in the tests
    // further down.
    HV_EXPECT_EXIT_CAPTURED(a.call(3, e_), 1, tag);
    EXPECT_TRUE(out_has(tag, "5014")) << a.name;
    // The name is compared with its case and any trailing blank, as in "ALL_NewtErr" and "ALLMV ".
    EXPECT_TRUE(out_has(tag, std::string("(ERROR RETURN FROM ROUTINE:") + a.name)) << a.name;
  }
}

TEST_F(EngineArrays, MemoryThatCannotBeHadStops) {
  alloc_limit().max_entries = 3;
  // Just within the limit. ENDSOL and PNDSOL take 3 entries each, 6 in all, so the limit holds for
  // a single request and not for their sum.
  allbnc(3, e_);
  // Without this the next call would stop because ENDSOL is still allocated, with the same status
  // 5014, and the test would say nothing about memory.
  fresh();
  HV_EXPECT_EXIT_CAPTURED(allbnc(4, e_), 1, "short");
  EXPECT_TRUE(out_has("short", "Unable to allocate sufficient memory"));
  EXPECT_TRUE(out_has("short", "5014"));
  EXPECT_TRUE(out_has("short", "ALLBNC"));
  // A keep array whose 10n + 7 passes the 4-byte bound is refused before
  // anything is allocated.
  alloc_limit().max_entries = AllocLimit{}.max_entries;
  // The bound would be 2147483657, which is 10 above the largest 4-byte value. The limit is back
  // at its default first, so that the refusal comes from the bound.
  HV_EXPECT_EXIT_CAPTURED(all_sim1(214748365, e_), 1, "bound");
  EXPECT_TRUE(out_has("bound", "ALL_SIM1"));
}

TEST_F(EngineArrays, ReleasesOfGroups) {
  Dxinc5& d = dxinc5();
  // Nothing to release is no error, and DIM1_MSTSOL is cleared either way.
  d.dim1_mstsol = 9;
  dall_mstsol();
  EXPECT_EQ(d.dim1_mstsol, 0);
  // Each of these three returns at its group's first array, so the missing later arrays do not
  // count as an error.
  dall_sol1(e_);
  dallmv(e_);
  dallbnc(e_);
  dall_newterr();
  dall_lstsol();
  dall_levres();
  daldatnfga();
  dalfga();
  // Released groups can be allocated again.
  allmv(2, e_);
  dallmv(e_);
  // MVXTPC is the last array that `dallmv` releases, so its cleared flag shows that the routine
  // ran to its end.
  EXPECT_FALSE(d.mvxtpc.allocated);
  // Would stop if any array of the group were still allocated.
  allmv(3, e_);
  all_lstsol(2, e_);
  dall_lstsol();
  all_lstsol(2, e_);

  // A later array of the group missing stops the run.
  all_sol1(2, e_);
  // Frees the second array behind the group's back. FULSOL stays allocated, so `dall_sol1` does
  // not return early and goes on to the missing one.
  engine_free(d.cpmsol);
  HV_EXPECT_EXIT_CAPTURED(
      {
        dall_sol1(e_);
      },
      4, "sol1");
  EXPECT_TRUE(out_has("sol1", "Trying to deallocate something not allocated"));
  // The value printed is `kEngineDeallocStatus`.
  EXPECT_TRUE(out_has("sol1", "(IOSTAT value is 1.)"));
  // The same in a group that replaces itself.
  all_sim1(2, e_);
  // IWW is the seventh of eight releases, so the stop comes partway through, after those before it
  // have succeeded. ITREFY is still allocated, which is what sends `all_sim1` into releasing at
  // all.
  engine_free(d.iww);
  HV_EXPECT_EXIT_CAPTURED(all_sim1(3, e_), 4, "sim1");
  EXPECT_TRUE(out_has("sim1", "Trying to deallocate something not allocated"));
}

}  // namespace
}  // namespace hv
