// Residual checks of a solved system, with the accuracy-band warnings.
#include "sim/wkrsid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/sequential_headers.h"
#include "help/manual_refs.h"
#include "model/mgbas1.h"
#include "sim/hveqn1.h"
#include "sim/su24c.h"
#include "sim/wkwens.h"
#include "sys/close.h"
#include "sys/fileio.h"

namespace hv {
namespace {

constexpr char kName[] = "WKRSID";
constexpr std::int32_t kMxwarn = 10;

// Factors that take the scaling off an entry as it is summed (none for a
// plain check).
struct Unscale {
  const float* rscal = nullptr;
  const float* cscal = nullptr;
  float value(float a, std::int32_t eq, std::int32_t var) const {
    if (rscal == nullptr) return a;
    return a / (rscal[eq - 1] * cscal[var - 1]);
  }
};

struct Acc {
  double* lhsval;
  float* lhsabv;
  float* mxsleq;
  void add(std::int32_t i, float a, float s) const {
    const float p = a * s;
    lhsval[i - 1] += static_cast<double>(p);
    lhsabv[i - 1] += std::fabs(p);
    if (a != 0.0f) mxsleq[i - 1] = std::max(mxsleq[i - 1], s);
  }
};

[[noreturn]] void read_stop(std::string& errmes, std::int32_t cls, std::optional<std::int32_t> ios, std::int32_t unit) {
  error_stop(kName, errmes, cls, ios, unit);
  std::abort();
}

// One record of the work file into `data`, stopping on a failed read or a
// record too short for `need` bytes.
void read_rec(std::int32_t unit, std::string& data, std::size_t need, std::string& errmes) {
  const int ios = fio::read_record(unit, data);
  if (ios < 0) read_stop(errmes, end_in_read_err_id, std::nullopt, unit);
  if (ios > 0) read_stop(errmes, read_err_id, ios, unit);
  if (data.size() < need) read_stop(errmes, read_err_id, fio::ios_record_short, unit);
}

template <class T>
T field(const std::string& data, std::size_t at) {
  T v;
  std::memcpy(&v, data.data() + at, sizeof v);
  return v;
}

void sum_work_file(std::int32_t neq, WkrsidMatrix& mat, const float* soln, const Acc& acc, const Unscale& un,
                   std::string& errmes) {
  hvrew(mat.lhsun, errmes);
  std::string data;
  std::size_t off = 0;
  if (mat.lhblnk) {
    std::string tempch(4, ' ');
    posfil(mat.lhsun, tf_fit(mat.lhhead, 4), tempch, errmes);
    read_rec(mat.lhsun, data, 8, errmes);
    mat.lhsnz = field<std::int32_t>(data, 4);
    off = 4;
  }
  for (std::int32_t k = 1; k <= mat.lhsnz; ++k) {
    read_rec(mat.lhsun, data, off + 12, errmes);
    const float a = field<float>(data, off);
    const std::int32_t row = field<std::int32_t>(data, off + 4);
    const std::int32_t col = field<std::int32_t>(data, off + 8);
    if (row < 1 || row > neq || col < 1 || col > neq) read_stop(errmes, read_err_id, fio::ios_corrupt, mat.lhsun);
    acc.add(row, un.value(a, row, col), soln[col - 1]);
  }
}

// The inverses of KEEP's row and column orders, kept while KEEP holds the
// same orders (one decomposition's solves check them all against it).
struct Inverse {
  std::vector<std::int32_t> perm, inv;
};
// One position's sums, side by side, so that an entry touches one place.
struct PositionSums {
  double val;
  float abv, mx;
};
struct WkrsidState {
  Inverse rows, cols;
  std::vector<PositionSums> at_position;  // the plain SU24 pass's sums by row position
  std::vector<float> by_position;         // its solution values by column position
  bool positions_clear = false;           // at_position all zero
};
WkrsidState& state() {
  static WkrsidState s;
  return s;
}

// inv(perm(i)) = i for the order perm(1..n), made again only when perm
// has changed.
const std::int32_t* inverse(Inverse& c, const std::int32_t* perm, std::int32_t n, std::string& errmes) {
  const auto nn = static_cast<std::size_t>(n);
  if (c.perm.size() == nn && std::equal(perm, perm + n, c.perm.begin())) return c.inv.data();
  try {
    c.perm.assign(perm, perm + n);
    c.inv.assign(nn, 0);
  } catch (const std::bad_alloc&) {
    c.perm.clear();
    error_stop(kName, errmes, alloc_err_id, 1);
    std::abort();
  }
  for (std::int32_t i = 1; i <= n; ++i) c.inv[static_cast<std::size_t>(perm[i - 1] - 1)] = i;
  return c.inv.data();
}

// Whether any of the first `count` values is an exact zero (+0 or -0; a
// NaN is not one).
bool has_exact_zero(const float* a, std::int64_t count) {
  std::int32_t found = 0;
  for (std::int64_t k = 0; k < count; ++k) found |= a[k] == 0.0f ? 1 : 0;
  return found != 0;
}

// The residual-ratio rule, for one equation. An equation without
// right-hand side whose terms take no solution value above 1e-5 (rhs 0,
// mxsleq <= 1e-5) has no ratio (`counts` false). Any other has the
// denominator |rhs| + sum of |a x|, and the ratio |resid| / den in double
// when den is at least 1e-5, else 0 (a NaN denominator too).
struct ResidualRatio {
  bool counts = false;
  float den = 0.0f;
  double ratio = 0.0;
};
inline ResidualRatio residual_ratio(float rhs, float resid, float lhsabv, float mxsleq) {
  ResidualRatio q;
  if (rhs == 0.0f && mxsleq <= 1.0e-5f) return q;
  q.counts = true;
  q.den = std::fabs(rhs) + lhsabv;
  if (q.den >= 1.0e-5f) q.ratio = std::fabs(static_cast<double>(resid)) / static_cast<double>(q.den);
  return q;
}

// The SU24 form's columns, 1-based by position j: the column of A at j,
// and the entries of its diagonal block dstart(j) .. dstart(j+1)-1, then
// those outside it ostart(j) .. ostart(j+1)-1 (none for a single block).
struct Su24Columns {
  std::int64_t n;
  const float* a;
  const std::int32_t* rowor;
  const std::int32_t* var;
  const std::int32_t* dstart;
  const std::int32_t* ostart;
  explicit Su24Columns(std::int32_t order, const WkrsidMatrix& mat)
      : n(order),
        a(mat.coefor),
        rowor(mat.rowor),
        var(mat.keep + n - 1),
        dstart(mat.keep + 4 * n - 1),
        ostart(mat.keep + 5 * n) {}
};

// The records by row position, sized for n and all zero (the hand-over
// leaves them so), and room for the solution by column position when the
// caller does not hand it over.
PositionSums* ready_positions(WkrsidState& st, std::int32_t n, bool gather, std::string& errmes) {
  const auto nn = static_cast<std::size_t>(n);
  try {
    if (!st.positions_clear || st.at_position.size() != nn)
      st.at_position.assign(nn, PositionSums{0.0, 0.0f, 0.0f});
    if (gather && st.by_position.size() < nn) st.by_position.resize(nn);
  } catch (const std::bad_alloc&) {
    error_stop(kName, errmes, alloc_err_id, 1);
    std::abort();
  }
  st.positions_clear = false;
  return st.at_position.data() - 1;
}

// What the plan holds of this matrix (see the header), made anew unless
// the caller's plan was made for this order.
void make_plan(WkrsidPlan& p, Su24Columns c, bool reuse) {
  if (reuse) return;
  p = WkrsidPlan{};
  p.n = static_cast<std::int32_t>(c.n);
  p.heavy = su24_heavy_row(p.n, c.rowor, c.dstart + 1 - 4 * c.n);
  // Every entry read lies in the matrix's first ostart(n+1) - 1 values.
  p.zeros = has_exact_zero(c.a, static_cast<std::int64_t>(c.ostart[c.n + 1]) - 1);
  if (p.heavy == 0) return;
  // The runs of columns of two entries in the diagonal block, the second
  // in the kept row.
  for (std::int64_t j = 1; j <= c.n; ++j) {
    const std::int64_t first = j;
    while (j <= c.n && c.dstart[j + 1] - c.dstart[j] == 2 && c.rowor[c.dstart[j]] == p.heavy &&
           c.ostart[j + 1] == c.ostart[j])
      ++j;
    if (j == first) continue;
    if (p.runs == WkrsidPlan::kRuns) {
      p.all_runs = false;
      return;
    }
    p.run_from[p.runs] = first;
    p.run_to[p.runs] = j;
    ++p.runs;
  }
}

// One entry's terms a*s in one record. The largest solution value of a
// record's nonzero terms starts at +0 and only a larger value replaces
// it, so the candidate smax (s above 0, else +0) gives what s would, and
// a zero entry's candidate +0 leaves it as it is.
inline void add_nonzero_term(PositionSums& e, float ak, float s, float smax) {
  const float p = ak * s;
  e.val += static_cast<double>(p);
  e.abv += std::fabs(p);
  e.mx = std::max(e.mx, smax);
}
inline void add_term(PositionSums& e, float ak, float s, float smax) {
  add_nonzero_term(e, ak, s, ak != 0.0f ? smax : 0.0f);
}

// The sums of the terms by row position: on reaching position j each
// record holds its row's terms of the columns before j, in column order
// (the equations' own order of terms), and column j adds its entries.
void sum_columns(Su24Columns c, const float* x, PositionSums* t) {
  for (std::int64_t j = 1; j <= c.n; ++j) {
    const float s = x[j];
    const float smax = s > 0.0f ? s : 0.0f;
    for (std::int64_t k = c.dstart[j]; k < c.dstart[j + 1]; ++k) add_term(t[c.rowor[k - 1]], c.a[k - 1], s, smax);
    for (std::int64_t k = c.ostart[j]; k < c.ostart[j + 1]; ++k) add_term(t[c.rowor[k - 1]], c.a[k - 1], s, smax);
  }
}

// The same sums with the record of the plan's dense row in locals from
// start to end, so that the columns' terms in that row do not each wait
// on the one before through the records; the same terms in the same
// order. The plan's runs of two-entry columns that end with that row
// (every column of an arrow but its dense one) are summed without
// looking at their rows: each column's two entries follow the last one's,
// the first in another row, the second in the dense row, none outside
// the diagonal block. The other columns look for the dense row.
void sum_columns_kept_row(Su24Columns c, const float* x, PositionSums* t, const WkrsidPlan& p) {
  const std::int32_t kept = p.heavy;
  PositionSums k = t[kept];
  auto column = [&](std::int64_t j) {
    const float s = x[j];
    const float smax = s > 0.0f ? s : 0.0f;
    auto part = [&](std::int64_t from, std::int64_t to) {
      for (std::int64_t e = from; e < to; ++e) {
        const std::int32_t row = c.rowor[e - 1];
        if (row == kept)
          add_term(k, c.a[e - 1], s, smax);
        else
          add_term(t[row], c.a[e - 1], s, smax);
      }
    };
    part(c.dstart[j], c.dstart[j + 1]);
    part(c.ostart[j], c.ostart[j + 1]);
  };
  std::int64_t j = 1;
  for (std::int32_t r = 0; r < p.runs; ++r) {
    for (; j < p.run_from[r]; ++j) column(j);
    const float* ak = c.a + (c.dstart[j] - 1);
    const std::int32_t* rk = c.rowor + (c.dstart[j] - 1);
    if (p.zeros) {
      for (; j < p.run_to[r]; ++j, ak += 2, rk += 2) {
        const float s = x[j];
        const float smax = s > 0.0f ? s : 0.0f;
        add_term(t[rk[0]], ak[0], s, smax);
        add_term(k, ak[1], s, smax);
      }
    } else {
      // No entry is an exact zero: every term takes part in the largest
      // value.
      for (; j < p.run_to[r]; ++j, ak += 2, rk += 2) {
        const float s = x[j];
        const float smax = s > 0.0f ? s : 0.0f;
        add_nonzero_term(t[rk[0]], ak[0], s, smax);
        add_nonzero_term(k, ak[1], s, smax);
      }
    }
  }
  for (; j <= c.n; ++j) column(j);
  t[kept] = k;
}

// The sum and largest of the residual ratios and the norms of the
// residuals, in equation order.
struct CheckTotals {
  double sum = 0.0, max = 0.0;
  WkrsidNorms norms;
};

// One equation's part in the totals: its residual res, right-hand side
// and sums.
inline void add_to_totals(CheckTotals& o, float rhs, float res, float lhsabv, float mxsleq) {
  o.norms.maxres = std::max(o.norms.maxres, std::fabs(res));
  o.norms.sumres += std::fabs(static_cast<double>(res));
  const ResidualRatio q = residual_ratio(rhs, res, lhsabv, mxsleq);
  if (!q.counts) return;
  o.sum += q.ratio;
  o.max = std::max(o.max, q.ratio);
}

// The records handed to the equations through KEEP's row positions
// (equation i's record is at keep(i)) and cleared, with the residuals and
// the totals taken equation after equation.
CheckTotals hand_over(std::int32_t n, const std::int32_t* keep, PositionSums* t, const float* rhs, float* resid,
                 const WkrsidSums& sums) {
  CheckTotals o;
  for (std::int32_t i = 0; i < n; ++i) {
    PositionSums& e = t[keep[i]];
    const PositionSums v = e;
    e = PositionSums{0.0, 0.0f, 0.0f};
    sums.lhsval[i] = v.val;
    sums.lhsabv[i] = v.abv;
    sums.mxsleq[i] = v.mx;
    resid[i] = static_cast<float>(static_cast<double>(rhs[i]) - v.val);
    add_to_totals(o, rhs[i], resid[i], v.abv, v.mx);
  }
  return o;
}

// The plain pass over the SU24 form: the sums gathered by the rows'
// positions in the factors, then handed to the equations, with the
// residuals and the totals. The records are cleared as they are handed
// over, so the next pass finds them clear.
void sum_positions(std::int32_t n, const WkrsidMatrix& mat, const float* rhs, const float* soln,
                   const float* soln_by_position, float* resid, const WkrsidSums& sums, double& sum_out,
                   double& max_out, WkrsidNorms* norms, WkrsidPlan* plan, std::string& errmes) {
  WkrsidState& st = state();
  PositionSums* const t = ready_positions(st, n, soln_by_position == nullptr, errmes);
  const Su24Columns c(n, mat);
  // The solution by column position: the caller's, or gathered here.
  const float* x = nullptr;
  if (soln_by_position != nullptr) {
    x = soln_by_position - 1;
  } else {
    float* const g = st.by_position.data() - 1;
    for (std::int64_t j = 1; j <= c.n; ++j) g[j] = soln[c.var[j] - 1];
    x = g;
  }
  WkrsidPlan own;
  WkrsidPlan& p = plan != nullptr ? *plan : own;
  make_plan(p, c, p.made && p.n == n);
  if (p.heavy > 0 && p.all_runs)
    sum_columns_kept_row(c, x, t, p);
  else
    sum_columns(c, x, t);
  const CheckTotals o = hand_over(n, mat.keep, t, rhs, resid, sums);
  st.positions_clear = true;
  p.made = plan != nullptr;
  sum_out = o.sum;
  max_out = o.max;
  if (norms != nullptr) *norms = o.norms;
}

void sum_pass(std::int32_t n, WkrsidMatrix& mat, const float* soln, const WkrsidSums& sums, const Unscale& un,
              std::string& errmes) {
  const Acc acc{sums.lhsval, sums.lhsabv, sums.mxsleq};
  const float* a = mat.coefor;
  const std::int32_t* rowor = mat.rowor;
  if (mat.use48) {
    const std::int32_t* keep = mat.keep;
    auto kp = [keep](std::int64_t i) { return keep[i - 1]; };
    const std::int64_t n64 = n;
    if (!mat.ludecomposetranspose) {
      // Position p of the factors is equation eq(p): the sums go straight
      // to the equations.
      const std::int32_t* eq = inverse(state().rows, keep, n, errmes);
      for (std::int32_t j = 1; j <= n; ++j) {
        const std::int32_t var = kp(n64 + j);
        const float s = soln[var - 1];
        auto add = [&](std::int64_t k) {
          const std::int32_t i = eq[rowor[k - 1] - 1];
          acc.add(i, un.rscal != nullptr ? un.value(a[k - 1], i, var) : a[k - 1], s);
        };
        for (std::int64_t k = kp(4 * n64 + j); k < kp(4 * n64 + j + 1); ++k) add(k);
        for (std::int64_t k = kp(5 * n64 + 1 + j); k < kp(5 * n64 + 2 + j); ++k) add(k);
      }
      return;
    }
    const std::int32_t* invrowkeep = inverse(state().rows, keep, n, errmes);
    const std::int32_t* invcolkeep = inverse(state().cols, keep + n, n, errmes);
#pragma omp parallel for schedule(static)
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int64_t j = invcolkeep[i - 1];
      auto add = [&](std::int64_t k) {
        const std::int32_t var = invrowkeep[rowor[k - 1] - 1];
        acc.add(i, un.value(a[k - 1], i, var), soln[var - 1]);
      };
      for (std::int64_t k = kp(4 * n64 + j); k < kp(4 * n64 + j + 1); ++k) add(k);
      for (std::int64_t k = kp(5 * n64 + 1 + j); k < kp(5 * n64 + 2 + j); ++k) add(k);
    }
    return;
  }
  if (mat.uwflhs) {
    sum_work_file(n, mat, soln, acc, un, errmes);
    return;
  }
  const std::int64_t st = mat.lhsst;
  for (std::int64_t k = 1; k <= mat.lhsnz; ++k) {
    const std::int32_t row = rowor[k - 1];
    const std::int32_t col = mat.color[st + k - 2];
    acc.add(row, un.value(a[st + k - 2], row, col), soln[col - 1]);
  }
}

std::string equation_name(std::int32_t row, std::string& errmes) {
  std::string text(128, ' ');
  std::int32_t length = 0;
  hveqn1(row, text, length, errmes);
  return std::string(tf_trim(text));
}

struct Band {
  float max = 0.0f;
  std::int32_t row = 0;
};

void check(std::int32_t n, WkrsidMatrix& mat, bool warn, std::string_view cldesc, const float* rhs,
           const float* soln, float* resid, const WkrsidSums& sums, std::int32_t debg10, double& sumresidrat,
           double& maxresidrat, std::string& errmes, const Unscale& un, WkrsidNorms* norms,
           const float* soln_by_position, WkrsidPlan* plan) {
  if (mat.use48 && !mat.ludecomposetranspose && un.rscal == nullptr) {
    sum_positions(n, mat, rhs, soln, soln_by_position, resid, sums, sumresidrat, maxresidrat, norms, plan, errmes);
  } else {
    std::fill(sums.lhsval, sums.lhsval + n, 0.0);
    std::fill(sums.lhsabv, sums.lhsabv + n, 0.0f);
    std::fill(sums.mxsleq, sums.mxsleq + n, 0.0f);
    sum_pass(n, mat, soln, sums, un, errmes);
    CheckTotals o;
    for (std::int32_t i = 0; i < n; ++i) {
      resid[i] = static_cast<float>(static_cast<double>(rhs[i]) - sums.lhsval[i]);
      add_to_totals(o, rhs[i], resid[i], sums.lhsabv[i], sums.mxsleq[i]);
    }
    sumresidrat = o.sum;
    maxresidrat = o.max;
    if (norms != nullptr) *norms = o.norms;
  }

  if (!warn) return;
  Band band[3];
  float* whole[3] = {&mgbas1().maxresidrat1wholesim, &mgbas1().maxresidrat2wholesim,
                     &mgbas1().maxresidrat3wholesim};
  constexpr double kDivisor[3] = {50.0, 10.0, 5.0};
  std::int32_t nwarn = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const ResidualRatio q = residual_ratio(rhs[i - 1], resid[i - 1], sums.lhsabv[i - 1], sums.mxsleq[i - 1]);
    // A denominator below 1e-5 is too small to judge by (a NaN one is
    // judged, and warned about).
    if (!q.counts || q.den < 1.0e-5f) continue;
    const float den = q.den;
    const double ratio = q.ratio;
    const double absres = std::fabs(static_cast<double>(resid[i - 1]));
    const int b = den >= 1.0f ? 0 : den >= 0.01f ? 1 : 2;
    if (ratio > static_cast<double>(band[b].max)) {
      band[b].max = static_cast<float>(ratio);
      band[b].row = i;
      *whole[b] = std::max(*whole[b], band[b].max);
    }
    if (absres < static_cast<double>(den) / kDivisor[b]) continue;
    ++nwarn;
    if (nwarn == 1) hv_to_out('t', 0, "\\\\n ", tf_trim(cldesc));
    if (nwarn > kMxwarn) continue;
    const std::string name = equation_name(i, errmes);
    hv_to_out('t', 0, " %%WARNING. Equation ", name, " is not satisfied very accurately.\\\\n (Sum of its terms is ",
              str_from_re(resid[i - 1]), " while\\\\b sum of their absolute values is ", str_from_re(den), ".)");
    hv_to_out('t', 0, " This is serious since it means that the LHS matrix may\\\\n  not be really invertible.");
    manreftt("hvd3.12.6.1", "[See Section 12.6.1 of HVD-3.]", errmes);
    if (name.size() > 7 && tf_equal_ic(std::string_view(name).substr(0, 7), "number "))
      hv_to_out('t', 0, " (Look at Map produced by program ZERMOT to see which \\\\n  equation this is.)");
    hvwrn("in", 1, "accuracy");
    tf_set_message(errmes, "W-One equation is not satisfied very accurately");
  }
  if (mgdebg().on(226)) {
    for (int b = 0; b < 3; ++b) {
      if (band[b].row <= 0) continue;
      const std::string name = equation_name(band[b].row, errmes);
      hv_to_out('t', 0, "MaxResidRat", str_from_int(b + 1), "=", str_from_re(band[b].max), ", Eqno=",
                str_from_int(band[b].row), ". ", name);
    }
    hv_to_out('t', 0, " MaxResidRat1WholeSim=", str_from_re(*whole[0]), ", MaxResidRat2WholeSim=",
              str_from_re(*whole[1]));
    hv_to_out('t', 0, " MaxResidRat3WholeSim=", str_from_re(*whole[2]));
  }
  if (nwarn > kMxwarn)
    hv_to_out('t', 0, " (%% Another ", str_from_int(nwarn - kMxwarn),
              " such warnings for this RHS have been suppressed.)");
  wkwens().nwens += nwarn;
  if (debg10 == 0) return;
  float maxres = 0.0f;
  double sumres = 0.0;
  std::int32_t count = 0;
  float maxrat = 0.0f, sumrat = 0.0f;
  for (std::int32_t i = 1; i <= n; ++i) {
    const float a = std::fabs(resid[i - 1]);
    maxres = std::max(maxres, a);
    sumres += static_cast<double>(a);
    // The summary divides in single precision, and leaves out only the
    // equations whose denominator is 0.
    const ResidualRatio q = residual_ratio(rhs[i - 1], resid[i - 1], sums.lhsabv[i - 1], sums.mxsleq[i - 1]);
    if (!q.counts || q.den == 0.0f) continue;
    const float rat = a / q.den;
    ++count;
    maxrat = std::max(maxrat, rat);
    sumrat += rat;
  }
  hv_to_out('t', 0, "\\\\n Max (absolute) residual is ", str_from_re(maxres), ".\\\\n Sum of (absolute) residuals is ",
            str_from_re8(sumres), ".");
  hv_to_out('t', 0, " Average (absolute) residual is ", str_from_re8(sumres / n), ".");
  hv_to_out('t', 0, "\\\\n Number of residual ratios is ", str_from_int(count), ".\\\\n Max residual ratio is ",
            str_from_re(maxrat), ".\\\\n Sum of residual ratios is ", str_from_re(sumrat), ".");
  if (count > 0)
    hv_to_out('t', 0, " Average residual ratio is ", str_from_re(sumrat / static_cast<float>(count)), ".");
}

}  // namespace

void wkrsid(std::int32_t neq, WkrsidMatrix& mat, bool warn, std::string_view cldesc, const float* rhs,
            const float* soln, float* resid, const WkrsidSums& sums, std::int32_t debg10, double& sumresidrat,
            double& maxresidrat, std::string& errmes, WkrsidNorms* norms, const float* soln_by_position,
            WkrsidPlan* plan) {
  CallName cn(kName);
  check(neq, mat, warn, cldesc, rhs, soln, resid, sums, debg10, sumresidrat, maxresidrat, errmes, Unscale{}, norms,
        soln_by_position, plan);
}

void wkrsos(std::int32_t neq, WkrsidMatrix& mat, std::string_view cldesc, float* rhs, const float* soln,
            float* resid, const WkrsidSums& sums, std::int32_t debg10, std::int32_t /*mmnrow*/, const float* rscal,
            const float* cscal, std::string& errmes) {
  CallName cn("WKRSOS");
  for (std::int32_t i = 0; i < neq; ++i) rhs[i] /= rscal[i];
  hv_to_out('t', 0, "\\\\n [Above relates to scaled problem, below to original.]");
  double sum = 0.0, mx = 0.0;
  CallName inner(kName);
  check(neq, mat, true, cldesc, rhs, soln, resid, sums, debg10, sum, mx, errmes, Unscale{rscal, cscal}, nullptr,
        nullptr, nullptr);
}

}  // namespace hv
