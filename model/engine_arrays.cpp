// Allocators and releases of the engine's array stores.
#include "model/engine_arrays.h"

#include <new>

#include "core/callstack.h"
#include "model/engine_counts.h"

namespace hv {

namespace {

constexpr char kBlank = ' ';

// One array of a group: allocated to its extents or the run stops.
template <class T>
void get(std::string_view routine, EngineArray<T>& a, std::int64_t n1, const std::string& errmes,
         std::int64_t n2 = 1, std::int64_t n3 = 1, T fill = T{}) {
  // Left at their defaults, `n2` and `n3` give a single column of `n1` entries. An array that is
  // still allocated is refused here too, which is how a second call for a group that is not
  // replaced comes to stop.
  engine_allocate(routine, a, n1, n2, n3, fill, errmes);
}

// The ITREFACCWARNVALUES vector of the refinement group.
void get_accwarn(std::string_view routine, std::int32_t n, const std::string& errmes) {
  // A plain vector with its flag beside it, not an EngineArray, so `get` cannot serve it. The
  // steps of `engine_obtain` are repeated by hand: refuse when the flag is set, take a size below
  // 1 as 0, and turn a failed request into the same stop.
  Dxinc5& d = dxinc5();
  std::vector<float>& v = d.itrefaccwarnvalues;
  bool ok = !d.itrefaccwarnvalues_allocated;
  if (ok) {
    try {
      v.assign(static_cast<std::size_t>(n < 1 ? 0 : n), 0.0f);
    } catch (const std::bad_alloc&) {
      v = {};
      ok = false;
    }
  }
  if (!ok) error_stop(routine, errmes, alloc_err_id, kEngineAllocStatus);
  // The flag, not the vector's length, says whether the array is allocated: a size of 0 gives an
  // empty vector that still has to be released.
  d.itrefaccwarnvalues_allocated = true;
}

void free_accwarn(std::string_view routine, const std::string& errmes) {
  Dxinc5& d = dxinc5();
  if (!d.itrefaccwarnvalues_allocated) error_stop(routine, errmes, dealloc_err_id, kEngineDeallocStatus);
  d.itrefaccwarnvalues = {};
  d.itrefaccwarnvalues_allocated = false;
}

// MMSBT = 1 gives 2 columns. The value is read at the moment of allocation, so MMSBT has to be set
// before any allocator that uses it. The sum is made in 64 bits and cannot overflow.
std::int64_t subtotal_columns() { return static_cast<std::int64_t>(dxinc5().mmsbt) + 1; }

}  // namespace

void all_newterr(std::int32_t n, std::string& errmes) {
  CallName cn("ALL_NEWTERR");
  Dxinc5& d = dxinc5();
  // The size variable takes `n` as given: -2 is recorded as -2, while the array gets 0 entries.
  d.newterr_dim = n;
  get("ALL_NewtErr", d.newterr, n, errmes);
}

void all_sim1(std::int32_t n, std::string& errmes) {
  static constexpr char kName[] = "ALL_SIM1";
  CallName cn(kName);
  Dxinc5& d = dxinc5();
  // DKEEP1 is a 4-byte bound: a size whose 10n + 7 it cannot hold is one
  // that no allocation can meet.
  const std::int64_t keep = 10 * static_cast<std::int64_t>(n) + 7;
  // The largest `n` that passes is 214748364, whose bound is exactly 2147483647. The test comes
  // before the releases, so a refused size leaves the old group untouched.
  if (keep > INT32_MAX) error_stop(kName, errmes, alloc_err_id, kEngineAllocStatus);
  // ITREFY stands for the whole group: if it is allocated, its companions must be as well, and the
  // first one found missing stops the run. If it is not, nothing is released, and any companion
  // still allocated stops the run in `get`.
  if (d.itrefy.allocated) {
    engine_release(kName, d.rhs, errmes);
    engine_release(kName, d.itrefy, errmes);
    engine_release(kName, d.itrefr, errmes);
    free_accwarn(kName, errmes);
    engine_release(kName, d.itrfar, errmes);
    engine_release(kName, d.itrfdr, errmes);
    engine_release(kName, d.iww, errmes);
    engine_release(kName, d.ikeep1, errmes);
  }
  get(kName, d.rhs, n, errmes);
  get(kName, d.itrefy, n, errmes);
  get(kName, d.itrefr, n, errmes);
  get(kName, d.itrfar, n, errmes);
  get_accwarn(kName, n, errmes);
  get(kName, d.itrfdr, n, errmes);
  get(kName, d.iww, 9 * static_cast<std::int64_t>(n), errmes);
  // The cast loses nothing after the test above. The 7 is added even when `n` is 0, so IKEEP1 then
  // has 7 entries while the vectors sized by `n` are empty; `n` = -1 gives a bound of -3 and an
  // empty array.
  d.dkeep1 = static_cast<std::int32_t>(keep);
  get(kName, d.ikeep1, d.dkeep1, errmes);
}

void all_scal(std::int32_t n, std::string& errmes) {
  static constexpr char kName[] = "ALL_SCAL";
  CallName cn(kName);
  Dxinc5& d = dxinc5();
  // RSCAL is known to be allocated inside this branch, so the result of its release needs no
  // check; a missing CSCAL stops the run.
  if (d.rscal.allocated) {
    engine_free(d.rscal);
    engine_release(kName, d.cscal, errmes);
  }
  d.dscal = n;
  get(kName, d.rscal, n, errmes);
  get(kName, d.cscal, n, errmes);
}

void all_mstsol(std::int32_t n, std::string& errmes) {
  CallName cn("ALL_MSTSOL");
  Dxinc5& d = dxinc5();
  // Both MMSBT and DMSTSL must be set by now. With 1 and 3, `n` = 4 gives 4 x 2 x 3 = 24 values.
  d.dim1_mstsol = n;
  get("ALL_MSTSOL", d.mstsol, n, errmes, subtotal_columns(), d.dmstsl);
}

void all_lstsol(std::int32_t n, std::string& errmes) {
  CallName cn("ALL_LSTSOL");
  Dxinc5& d = dxinc5();
  // Entries not yet written hold `kLstsolFill`, not 0. The third extent of 1 is spelled out only
  // because the fill value comes after it in the argument list.
  d.dim1_lstsol = n;
  get("ALL_LSTSOL", d.lstsol, n, errmes, subtotal_columns(), 1, kLstsolFill);
}

void all_sol1(std::int32_t n, std::string& errmes) {
  CallName cn("ALL_SOL1");
  Dxinc5& d = dxinc5();
  get("ALL_SOL1", d.fulsol, n, errmes);
  get("ALL_SOL1", d.cpmsol, n, errmes);
}

void all_levres(std::int32_t n, std::string& errmes) {
  CallName cn("ALL_LEVRES");
  Dxinc5& d = dxinc5();
  d.dlevres = n;
  get("ALL_LEVRES", d.levres, n, errmes);
}

void allmv(std::int32_t n, std::string& errmes) {
  // The trailing blank is part of the name passed on for the stop message, and the tests look for
  // it; the name on the call stack has none.
  static constexpr char kName[] = "ALLMV ";
  CallName cn("ALLMV");
  Dxinc5& d = dxinc5();
  d.dimmv = n;
  get(kName, d.mvmaxp, n, errmes);
  get(kName, d.mvmaxc, n, errmes);
  get(kName, d.mvmeap, n, errmes);
  get(kName, d.mvmeac, n, errmes);
  get(kName, d.mvsint, n, errmes);
  get(kName, d.mvxtpc, n, errmes, 1, 1, kBlank);
}

void alldatnfga(std::int32_t n, std::string& errmes) {
  CallName cn("ALLDATNFGA");
  Dxinc5& d = dxinc5();
  // The size counts entries, not characters: `engine_obtain` multiplies by the array's `clen`, so
  // 3 entries of 4 characters make 12 blanks.
  d.dimdatnfga = n;
  get("ALLDATNFGA", d.datnfga, n, errmes, 1, 1, kBlank);
}

void allfga(std::int32_t n, std::string& errmes) {
  CallName cn("ALLFGA");
  Dxinc5& d = dxinc5();
  d.dvnfga = n;
  get("ALLFGA", d.vnfga, n, errmes, 1, 1, kBlank);
}

void alllva(std::int32_t n, bool initialise, std::string& errmes) {
  static constexpr char kName[] = "ALLLVA";
  CallName cn(kName);
  Dxinc5& d = dxinc5();
  // PRELEV speaks for the group; once it is found allocated, each of the other three must be too
  // or its release stops the run.
  if (d.prelev.allocated) {
    engine_free(d.prelev);
    engine_release(kName, d.pstlev, errmes);
    engine_release(kName, d.prelvi, errmes);
    engine_release(kName, d.pstlvi, errmes);
  }
  d.mmlval = n;
  get(kName, d.prelev, n, errmes);
  get(kName, d.pstlev, n, errmes);
  get(kName, d.prelvi, n, errmes);
  get(kName, d.pstlvi, n, errmes);
  // New arrays come zero-filled, as `initialise` asks; without it callers
  // may not rely on their contents.
  (void)initialise;
}

void allsrw(std::int32_t n, std::string& errmes) {
  CallName cn("ALLSRW");
  Dxinc5& d = dxinc5();
  // The group is a single array, so there is no companion to check and the result can be dropped:
  // false just means there was nothing to replace.
  engine_free(d.simrw);
  d.dsimrw = n;
  get("ALLSRW", d.simrw, n, errmes);
}

void allmnc(std::int32_t n, std::string& errmes) {
  static constexpr char kName[] = "ALLMNC";
  CallName cn(kName);
  Dxinc5& d = dxinc5();
  // COLPTR gets one entry more than the other columns, 5 for `n` = 4, and SHENV one column per
  // subtotal plus one. A second call stops at COLPTR, the first array requested.
  d.mmncol = n;
  get(kName, d.colptr, static_cast<std::int64_t>(n) + 1, errmes);
  get(kName, d.xshock, n, errmes);
  get(kName, d.xshoc2, n, errmes);
  get(kName, d.xshoc3, n, errmes);
  get(kName, d.lhsmap, n, errmes);
  get(kName, d.env, n, errmes, 1, 1, kBlank);
  get(kName, d.shenv, n, errmes, subtotal_columns(), 1, kBlank);
  get(kName, d.bgset1, n, errmes, 1, 1, kBlank);
  get(kName, d.sbset1, n, errmes, 1, 1, kBlank);
  get(kName, d.cpxnap, n, errmes, 1, 1, kBlank);
  get(kName, d.cpshap, n, errmes, 1, 1, kBlank);
  get(kName, d.cpfsol, n, errmes);
}

void allmnr(std::int32_t n, std::string& errmes) {
  CallName cn("ALLMNR");
  Dxinc5& d = dxinc5();
  d.mmnrow = n;
  get("ALLMNR", d.cumcol, n, errmes, subtotal_columns());
}

void allbnc(std::int32_t n, std::string& errmes) {
  CallName cn("ALLBNC");
  Dxinc5& d = dxinc5();
  d.mbncol = n;
  get("ALLBNC", d.endsol, n, errmes);
  get("ALLBNC", d.pndsol, n, errmes);
}

void allmli(std::int32_t n, std::string& errmes) {
  static constexpr char kName[] = "ALLMLI";
  CallName cn(kName);
  Dxinc5& d = dxinc5();
  d.mmlist = n;
  get(kName, d.exlst, n, errmes);
  get(kName, d.endlst, n, errmes);
  get(kName, d.shlst, n, errmes);
  get(kName, d.sblist, n, errmes);
}

void allsh(std::int32_t n, std::string& errmes) {
  CallName cn("ALLSH");
  Dxinc5& d = dxinc5();
  d.mmshk = n;
  get("ALLSH ", d.shock, n, errmes);
}

// These leave the group's size variable at its last value, so it does not tell whether the array
// exists. Calling one twice does no harm, since `engine_free` returns false for an array that is
// not allocated.
void dall_newterr() { engine_free(dxinc5().newterr); }
void dall_lstsol() { engine_free(dxinc5().lstsol); }
void dall_levres() { engine_free(dxinc5().levres); }
void daldatnfga() { engine_free(dxinc5().datnfga); }
void dalfga() { engine_free(dxinc5().vnfga); }

void dall_mstsol() {
  Dxinc5& d = dxinc5();
  engine_free(d.mstsol);
  d.dim1_mstsol = 0;
}

void dall_sol1(std::string& errmes) {
  static constexpr char kName[] = "DALL_SOL1";
  CallName cn(kName);
  Dxinc5& d = dxinc5();
  // FULSOL decides for the pair: without it the routine returns and does not look at CPMSOL; with
  // it, a missing CPMSOL stops the run.
  if (!engine_free(d.fulsol)) return;
  engine_release(kName, d.cpmsol, errmes);
}

void dallmv(std::string& errmes) {
  static constexpr char kName[] = "DALLMV";
  CallName cn(kName);
  Dxinc5& d = dxinc5();
  // Returns early in the same way on the first array. DIMMV keeps its old value after the release.
  if (!engine_free(d.mvmaxp)) return;
  engine_release(kName, d.mvmaxc, errmes);
  engine_release(kName, d.mvmeap, errmes);
  engine_release(kName, d.mvmeac, errmes);
  engine_release(kName, d.mvsint, errmes);
  engine_release(kName, d.mvxtpc, errmes);
}

void dallbnc(std::string& errmes) {
  static constexpr char kName[] = "DALLBNC";
  CallName cn(kName);
  Dxinc5& d = dxinc5();
  if (!engine_free(d.endsol)) return;
  engine_release(kName, d.pndsol, errmes);
}

// The allocators keep no state of their own; the arrays, their flags and their sizes belong to the
// stores behind `dxinc5`.
void reset_engine_arrays() { reset_engine_counts(); }

}  // namespace hv
