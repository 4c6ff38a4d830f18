// Solve with the factors of the SU24 sparse LU (`su24c`): A x = b or
// A' x = b for the M by N matrix whose analysis and factorisation left the
// permuted matrix and the factors in `a`/`irn` and the permutations,
// pointers and block structure in `keep` (layout in sim/su24a.h; the
// pointers are 4-byte, all positions are formed in 64-bit arithmetic).
// job 1 solves only; 2 also returns the two componentwise backward errors
// in error(1) and error(2); 3 refines iteratively until they stop falling
// (at most icntl(9) steps, info(1) = -8 when that is not enough); 4 adds
// the forward-error estimate in error(3) (square matrices only). Jobs 3
// and 4 write one line with the number of refinement steps. rhs (NEQ)
// holds b and is overwritten for job > 1; x (NVAR) gets the solution; w
// needs 4N reals and iw N integers for a square matrix. info(1): 0, -1
// (M or N below 1), -6 (job outside 1..4), -8, or -9 (the norm estimate
// did not finish). With trans the residual pass runs in parallel, one
// equation per iteration, so its sums do not depend on the thread count.
//
// A caller that solves job 2 again and again with the same error, w and iw
// (refinement from outside) may pass `pending`: a job-2 solve then leaves
// its backward errors (error(1), error(2), iw and the sums in w beyond the
// first NEQ entries) to `su24c_finish`, and a following job-2 solve drops
// them unformed, since it writes every one of them again. Any other call
// with `pending` forms them first. After the finish the caller holds
// exactly what plain job-2 solves would have left; the matrix, keep and
// the factors must not change in between. A deferred solve has read all of
// rhs before it writes x, so x may then be rhs itself (it ends with the
// solution).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/su24a.h"
#include "sim/su24i.h"

namespace hv {

using Su24Error = std::array<float, 3>;

// A job-2 solve whose backward errors are still to be formed: the
// permuted right-hand side and solution, and the matrix they belong to.
struct Su24Pending {
  bool active = false;
  std::int32_t m = 0, n = 0;
  bool trans = false;
  const float* a = nullptr;
  const std::int32_t* irn = nullptr;
  const std::int32_t* keep = nullptr;
  float eps = 0.0f;
  std::vector<float> x, rhs, rres;
};

void su24c(std::int32_t m, std::int32_t n, bool trans, std::int32_t job, std::int32_t la, const float* a,
           const std::int32_t* irn, const std::int32_t* keep, const Su24Cntl& cntl, const Su24Icntl& icntl,
           float* rhs, float* x, Su24Error& error, float* w, std::int32_t* iw, Su24Info& info,
           Su24Pending* pending = nullptr);

// A row position of the permuted N by N matrix (entries in irn, columns
// described by keep as for su24c) that ends more than half of a sample of
// at most 64 columns spread over the order, or 0 (see sim/lu_dense_row.h).
// Rows mostly ascend in the parts of a column (not always), so a row
// pivoted late with entries in most columns (an arrow's dense row) mostly
// shows here. The row steers speed alone: the residual check keeps its
// sums apart, with the same terms in the same order, whatever row it is.
std::int32_t su24_heavy_row(std::int32_t n, const std::int32_t* irn, const std::int32_t* keep);

// Whether the order perm(1..n) moves by small steps almost everywhere: of
// 64 places spread over it, all but 8 at most step by at most 64 over the
// next 32 places (false below 1024). It steers no pass here; it tells
// whether a pass that follows the order meets its targets in runs.
bool su24_order_is_local(const std::int32_t* perm, std::int64_t n);

// Forms the pending solve's backward errors into error, w and iw (nothing
// when none is pending).
void su24c_finish(Su24Pending& pending, Su24Error& error, float* w, std::int32_t* iw);

}  // namespace hv
