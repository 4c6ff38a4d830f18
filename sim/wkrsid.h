// Residual checks of a solved linear system (`wkrsid`, `wkrsos`): per
// equation the sum of the terms a*x, the sum of their magnitudes, the
// residual b - sum and a residual ratio; the sum and maximum of the ratios
// come back, and with `warn` the badly satisfied equations are warned
// about by accuracy band (see the ratio pass). `wkrsos` checks the unscaled
// system after a solve of the row- and column-scaled one.
//
// The matrix comes in one of three forms: the SU24 form (`use48`: values
// and permuted rows of the analysis in `coefor`/`rowor`, ordered by the
// permuted columns described by `keep`, the transpose of the left-hand side
// when `ludecomposetranspose`), triplets in memory (entry k has value
// COEFOR(LHSST+k-1), column COLOR(LHSST+k-1), row ROWOR(k)), or triplets on
// the left-hand-side work file `lhsun` (records of value, row, column; with
// `lhblnk` each record starts with 4 characters and the entries follow a
// record "lhhead" + count, the count going into `lhsnz`).
//
// Arrays are passed by their first entry (entry 1 of the description is
// element 0). The transposed SU24 sum pass runs in parallel, one equation
// per iteration, so its sums are the same for any thread count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

struct WkrsidMatrix {
  std::int32_t lhsst = 1;
  std::int32_t lhsnz = 0;  // also set from a header-tagged work file
  std::int32_t dimcor = 0;
  const float* coefor = nullptr;
  std::int32_t dimcolor = 0;
  const std::int32_t* color = nullptr;
  std::int32_t dimror = 0;
  const std::int32_t* rowor = nullptr;
  bool uwflhs = false;
  std::int32_t lhsun = 0;
  bool lhblnk = false;
  std::string lhhead = "    ";
  bool use48 = false;
  std::int32_t dkeep = 0;
  const std::int32_t* keep = nullptr;
  bool ludecomposetranspose = false;
};

// Per-equation work of length neq, set here.
struct WkrsidSums {
  double* lhsval = nullptr;
  float* lhsabv = nullptr;
  float* mxsleq = nullptr;
};

// The largest residual magnitude and the sum of the magnitudes (in double,
// in equation order), for a caller that judges a refinement by them.
struct WkrsidNorms {
  float maxres = 0.0f;
  double sumres = 0.0;
};

// What the plain SU24 check finds out about the matrix before its pass:
// the dense row whose sums it keeps apart (`heavy`, 0 for none; see
// su24_heavy_row), whether an entry read is an exact zero, and, when there is a dense row, the runs of
// columns of two entries in their diagonal block, the second in the
// dense row, and none outside it; the pass takes those runs as they are.
// A caller whose checks all see the same matrix
// (the solves and checks of one decomposition, its values untouched
// between them) may hand the same plan to each: the first check fills it
// in, the later ones take it as it stands. A plan made for another order
// of the system is made again.
struct WkrsidPlan {
  static constexpr std::int32_t kRuns = 64;
  bool made = false;
  std::int32_t n = 0;
  std::int32_t heavy = 0;
  bool zeros = false;
  // The runs, first column and the column after, in column order; the
  // first kRuns of them, all_runs false when there are more.
  std::int32_t runs = 0;
  bool all_runs = true;
  std::int64_t run_from[kRuns] = {};
  std::int64_t run_to[kRuns] = {};
};

// With `norms`, the norms of the residuals come back there too. A caller
// that holds the solution in the column order of the SU24 form too
// (entry j is soln(KEEP(N+j)), as su24c's solve leaves it before its
// permutation back) may pass it as `soln_by_position`; the plain SU24
// check (not transposed) then takes the values from there, and the other
// checks ignore it. `plan` (see above) is used by that check alone.
void wkrsid(std::int32_t neq, WkrsidMatrix& mat, bool warn, std::string_view cldesc, const float* rhs,
            const float* soln, float* resid, const WkrsidSums& sums, std::int32_t debg10, double& sumresidrat,
            double& maxresidrat, std::string& errmes, WkrsidNorms* norms = nullptr,
            const float* soln_by_position = nullptr, WkrsidPlan* plan = nullptr);

// Divides rhs(i) by rscal(i) in place (the right-hand side stays so) and
// checks with every entry divided by the row factor of its equation times
// the column factor of its variable as it is summed; warnings on.
void wkrsos(std::int32_t neq, WkrsidMatrix& mat, std::string_view cldesc, float* rhs, const float* soln,
            float* resid, const WkrsidSums& sums, std::int32_t debg10, std::int32_t mmnrow, const float* rscal,
            const float* cscal, std::string& errmes);

}  // namespace hv
