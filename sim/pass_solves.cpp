// The solves of a pass (see sim/pass_solves.h).
#include "sim/pass_solves.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/arith.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/textfield.h"
#include "sim/wkiflg.h"
#include "sim/wkrsid.h"
#include "sys/clock.h"

namespace hv {

namespace {

// Solves a block of right-hand sides column by column, in place, so one array carries the shocks'
// effect in and the solution out. mgs3c scales the rows of a whole block and hands it to mgs1c,
// which negates, solves, checks and unscales one column at a time. The matrix, its factors and the
// work vectors are shared through PassSolve, so the columns go one after another and p.rhs holds
// just the current one.
constexpr std::size_t kLabelLength = 64;
constexpr std::size_t kLineLength = 132;

std::string label(std::int32_t c) {
  return tf_fit(c == 1 ? std::string("Cumulative solution") : "Subtotal number " + std::to_string(c - 1),
                kLabelLength);
}

std::string seconds(float from, std::string& errmes) {
  float now = 0.0f;
  hvcpu(now, errmes);
  char b[64];
  std::snprintf(b, sizeof b, "%12.2f", static_cast<double>(now - from));
  return b;
}

// The factors of the equations and of the variables. When the transpose
// was scaled and factorised, its rows are the variables: the equations
// take its column factors and the variables its row factors.
const float* equation_factors(const PassSolve& p) { return p.mat->ludecomposetranspose ? p.cscal : p.rscal; }
const float* variable_factors(const PassSolve& p) { return p.mat->ludecomposetranspose ? p.rscal : p.cscal; }

// Multiplies rows 1..totrow of the nsubto+1 columns by the equations' factors.
void scale_rows(const PassSolve& p, float* block, std::int32_t ld) {
  // The factors belong to the factorised matrix, so this has to run before mgs1c solves the block,
  // and once per block, since a second run would apply them twice.
  const float* f = equation_factors(p);
  for (std::int32_t j = 0; j <= p.nsubto; ++j) {
    float* x = block + static_cast<std::int64_t>(j) * ld;
    for (std::int32_t i = 0; i < p.totrow; ++i) x[i] *= f[i];
  }
}

}  // namespace

void mgs1c(const PassSolve& p, float* block, std::int32_t ld, std::string& errmes) {
  CallName cn("MGS1C");
  float entry = 0.0f;
  hvcpu(entry, errmes);
  const std::int32_t n = p.totrow;
  const std::string blank(kLineLength, ' ');
  std::vector<float> resid, lhsabv, mxsleq;
  std::vector<double> lhsval;
  if (p.wrnens) {
    const auto nn = static_cast<std::size_t>(n > 0 ? n : 1);
    resid.assign(nn, 0.0f);
    lhsabv.assign(nn, 0.0f);
    mxsleq.assign(nn, 0.0f);
    lhsval.assign(nn, 0.0);
  }
  // Without wrnens the vectors stay empty and these pointers address no entries; they are passed
  // on just inside the wrnens branches below.
  const WkrsidSums sums{lhsval.data(), lhsabv.data(), mxsleq.data()};
  const std::int32_t debg10 = mgdebg().on(10) ? 1 : 0;

  for (std::int32_t c = 1; c <= p.nsubto + 1; ++c) {
    const std::string l = label(c);
    float* x = block + static_cast<std::int64_t>(c - 1) * ld;
    hvaprw(tf_fit("before calculating " + l, kLineLength), blank, errmes);
    // The column arrives as the sum of coefficient times shock on the equations' own side; solving
    // for the remaining variables moves it across, hence the minus sign.
    for (std::int32_t i = 0; i < n; ++i) x[i] = -x[i];
    // Copied after the sign change, because the solve overwrites x while the residual check still
    // needs the right-hand side that was solved.
    std::copy(x, x + n, p.rhs);
    if (p.use48) std::copy(x, x + n, p.work.y);
    m4828i("mgdx", n, *p.mat, p.rhs, x, p.work, l, p.itref, p.mmnz48, *p.cntl, *p.icntl, *p.error, *p.info, errmes);
    if (p.use48 && (*p.info)[0] != 0) wkiflg(" ", "su24c", 0, *p.info, " ", 0, " ", 0, " ", 0, 0, errmes);
    if (p.rcpu && p.nsubto == 0)
      hv_to_out('t', 0, " [CPU time for SU24C/SU12I is ", seconds(entry, errmes), " seconds.]");
    if (p.wrnens) {
      // The check's start time is printed just when there are no subtotals, so the clock is read
      // again in that case alone.
      float from = entry;
      if (p.nsubto == 0) hvcpu(from, errmes);
      double sumresidrat = 0.0, maxresidrat = 0.0;
      wkrsid(n, *p.mat, true, l, p.rhs, x, resid.data(), sums, debg10, sumresidrat, maxresidrat, errmes);
      if (p.rcpu && p.nsubto == 0)
        hv_to_out('t', 0, " [CPU time for solution accuracy check is ", seconds(from, errmes), " seconds.]");
    }
    // Unscaling has to follow wkrsid, which compares x with the scaled matrix and right-hand side;
    // wkrsos then takes the unscaled x together with both sets of factors.
    if (p.scaleq) {
      const float* f = variable_factors(p);
      for (std::int32_t i = 0; i < n; ++i) x[i] *= f[i];
      if (p.wrnens && debg10 != 0)
        wkrsos(n, *p.mat, "Cumulative solution", p.rhs, x, resid.data(), sums, debg10, p.mmnrow, equation_factors(p),
               f, errmes);
    }
    hvaprw(tf_fit("while calculating " + l, kLineLength), blank, errmes);
  }
  if (p.rcpu && p.nsubto > 0)
    hv_to_out('t', 0, " [CPU time for solving all RH sides is ", seconds(entry, errmes), " seconds.]");
}

void mgs3c(const PassSolve& p, float* cumcol, float* mstsol, std::string& errmes) {
  if (p.scaleq) scale_rows(p, cumcol, p.mmnrow);
  mgs1c(p, cumcol, p.mmnrow, errmes);
  hv_to_out('t', 0, " (Cumulative solution obtained.)");
  if (p.kstepa != 1 || p.kmstsl != 1) return;
  // One slot holds mmsbt+1 columns of mbncol entries: with mbncol = 100 and mmsbt = 4 a slot is
  // 500 floats, so calculation 2 starts at 500 and calculation 3 at 1000. The product is formed in
  // 64 bits so that large models do not overflow it.
  const std::int64_t slot = static_cast<std::int64_t>(p.mbncol) * (p.mmsbt + 1);
  const char* said[] = {" (Second cumulative solution obtained.)", " (Third cumulative solution obtained.)"};
  for (std::int32_t k = 2; k <= 3; ++k) {
    if (p.nmstsl < k) return;
    float* block = mstsol + slot * (k - 1);
    if (p.scaleq) scale_rows(p, block, p.mbncol);
    mgs1c(p, block, p.mbncol, errmes);
    hv_to_out('t', 0, said[k - 2]);
  }
}

}  // namespace hv
