// Solve with LU factors in the older SU12 form (`su12c`, and the inner
// block back-substitution `su13c`). Nothing in this program factorises in
// this form, so the layout is fixed here:
//
// The permuted matrix B(i, j) = A(|IP(i)|, |IQ(j)|) is block lower
// triangular; IP(i) < 0 marks the last row of a diagonal block (row N always
// ends the last one), IQ(j) < 0 (the column negated) marks a zero pivot. Each
// diagonal block is B_k = L_k U_k, L_k unit lower triangular.
// - Entries of the rows outside their diagonal blocks come first, from
//   position 1, row after row (i = 1..N): LENOFF(i) entries each, ICN the
//   permuted column (one of an earlier block), A the value of B.
// - The factors of the diagonal blocks start at IDISP(1), row after row
//   (i = 1..N): LENR(i) entries each, of which the first LENRL(i) are the L
//   part (ICN an earlier column j of the block, A the multiplier L(i, j)),
//   and the rest the U part, beginning with the pivot (ICN = i, A = U(i, i),
//   present even when it is zero) and followed by the entries U(i, j) of
//   later columns j of the block.
// IKEEP (N by 5, column after column) holds LENR, IP, IQ, LENRL, LENOFF.
// mtype 1 solves A x = b, any other value A' x = b; rhs holds b on entry
// and x on return; w is work of N reals. A component whose pivot is zero
// is set to 0, and the largest magnitude so discarded is left in `su13h`
// and copied to `resid` of `su12f`. Positions are formed in 64-bit
// arithmetic.
#pragma once

#include <cstdint>

namespace hv {

// Settings and results of the SU12 family; only resid is written here.
struct Su12f {
  float eps = 0.0f, rmin = 0.0f, resid = 0.0f;
  std::int32_t irncp = 0, icncp = 0, minirn = 0, minicn = 0, irank = 0;
  bool abort1 = false, abort2 = false;
};
Su12f& su12f();

// First and last positions of the factors of the diagonal blocks.
struct Su12g {
  std::int32_t idisp[2] = {1, 0};
};
Su12g& su12g();

// The largest magnitude discarded at a zero pivot in the last solve.
struct Su13h {
  float resid = 0.0f;
};
Su13h& su13h();

void su12c(std::int32_t n, const float* a, std::int32_t licn, const std::int32_t* icn, const std::int32_t* ikeep,
           float* rhs, float* w, std::int32_t mtype);

void su13c(std::int32_t n, const std::int32_t* icn, const float* a, std::int32_t licn, const std::int32_t* lenr,
           const std::int32_t* lenrl, const std::int32_t* lenoff, const std::int32_t* idisp, const std::int32_t* ip,
           const std::int32_t* iq, float* x, float* w, std::int32_t mtype);

}  // namespace hv
