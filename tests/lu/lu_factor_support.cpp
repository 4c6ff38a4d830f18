// The factorise phase run on analysed generated matrices, and solves
// through its factors.
#include "tests/lu/lu_factor_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "core/testing_child.h"
#include "sim/mgmnz.h"
#include "sim/su24b.h"
#include "sim/su24d.h"
#include "sim/su24i.h"
#include "sys/filetest_support.h"

namespace hv::lugen {

namespace {

// Loads an analysed matrix into the shared mgmnz() arrays, factorises it there, and measures how
// well a solve through the result satisfies the system. The factors stay in eqcoef and eqrow,
// while Factorised carries KEEP and the reported values, so the two belong together: solve before
// anything reloads the workspace. Load, factorise, solve is the order needed. The solve check
// works from the original matrix with repeats summed, independently of the factors.
struct Entry {
  std::int32_t row, col;
  double val;
};

// In-range entries with repeated pairs summed.
std::vector<Entry> summed_entries(const Matrix& m) {
  std::vector<Entry> e;
  for (std::size_t k = 0; k < m.nnz(); ++k)
    if (m.rows[k] >= 1 && m.rows[k] <= m.n && m.cols[k] >= 1 && m.cols[k] <= m.n)
      e.push_back({m.rows[k], m.cols[k], static_cast<double>(m.vals[k])});
  // Sorting by row, then column, puts repeated pairs next to each other, so one pass comparing
  // with the last output entry merges them: (2,3,1.0), (1,1,4.0), (2,3,0.5) becomes (1,1,4.0),
  // (2,3,1.5).
  std::sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  std::vector<Entry> out;
  for (const Entry& x : e) {
    if (!out.empty() && out.back().row == x.row && out.back().col == x.col) {
      out.back().val += x.val;
    } else {
      out.push_back(x);
    }
  }
  return out;
}

}  // namespace

// A failed allocation records a fatal failure and returns from this function alone; the caller
// carries on. la must be at least NE, since the copy of the values has no bound on la.
void load_workspace(const Matrix& m, const Analysis& an, std::int64_t la) {
  const auto ne = static_cast<std::int64_t>(m.nnz());
  Mgmnz& z = mgmnz();
  z.eqrow.release();
  z.eqcoef.release();
  ASSERT_EQ(z.eqrow.allocate(la), 0);
  ASSERT_EQ(z.eqcoef.allocate(la), 0);
  // The whole length is filled first and the matrix laid over it. With NE = 3 and la = 5,
  // eqcoef(4..5) keep the marker while eqrow(1..5) all come from the analysis.
  for (std::int64_t p = 1; p <= la; ++p) {
    z.eqcoef(p) = kEqcoefGrowthMarker;
    z.eqrow(p) = 0;
  }
  for (std::int64_t k = 1; k <= ne; ++k) z.eqcoef(k) = m.vals[static_cast<std::size_t>(k - 1)];
  for (std::int64_t p = 1; p <= 2 * ne && p <= la; ++p) z.eqrow(p) = an.irn[static_cast<std::size_t>(p - 1)];
  z.mmnz = z.eqrow.size();
  z.mmnz1 = z.eqcoef.size();
  set_mgmnz_minima();
}

// Works on a copy of the analysis's KEEP, so the same analysis can be factorised again after a
// fresh load.
Factorised factorise(const Matrix& m, const Analysis& an, std::int32_t job) {
  Factorised f;
  f.n = m.n;
  f.keep = an.keep;
  f.job = job;
  Su24Cntl cntl;
  Su24Icntl icntl;
  su24i(cntl, icntl);
  // Set after su24i, so that call cannot replace the analysis's threshold.
  cntl[1] = an.u;
  std::vector<float> w(static_cast<std::size_t>(m.n));
  std::vector<std::int32_t> iw(4 * static_cast<std::size_t>(m.n));
  std::string errmes(70, ' ');
  const auto ne = static_cast<std::int32_t>(m.nnz());
  const std::string out = filetest::terminal_of([&] {
    su24bg(m.n, m.n, ne, f.job, an.jcn.data(), f.keep, cntl, icntl, w.data(), iw.data(), f.info, f.rinfo, mmdebg,
           mgdebg().debg.data(), errmes);
  });
  f.lines = testing_child::split_lines(out);
  return f;
}

Factorised factorise_in(const Matrix& m, const Analysis& an, std::int64_t la, std::int32_t job) {
  load_workspace(m, an, la);
  return factorise(m, an, job);
}

double solve_backward_error(const Matrix& m, const Factorised& f, bool trans) {
  const std::int32_t n = m.n;
  const auto nn = static_cast<std::size_t>(n);
  const std::vector<Entry> e = summed_entries(m);
  // A known solution, and b = A x (A' x) in double.
  std::vector<double> xt(nn + 1), b(nn + 1, 0.0), anorm(nn + 1, 0.0);
  // Values lie between 0.7 and about 1.455, so no unknown is zero or dominates: x(1) = 1 + 3.5/11
  // - 0.3, about 1.018. Slot 0 is unused here and in the other 1-based vectors.
  for (std::size_t i = 1; i <= nn; ++i) xt[i] = 1.0 + 0.5 * static_cast<double>((i * 7) % 11) / 11.0 - 0.3 * (i % 2);
  for (const Entry& x : e) {
    // Transposing swaps the roles of row and column; the same entry list serves both systems.
    const auto eq = static_cast<std::size_t>(trans ? x.col : x.row);
    const auto un = static_cast<std::size_t>(trans ? x.row : x.col);
    b[eq] += x.val * xt[un];
    anorm[eq] += std::fabs(x.val);
  }
  std::vector<float> bf(nn + 1);
  // The solver sees b rounded to single precision. The residual below starts from this rounded b
  // too, so the rounding is not charged to the solve.
  for (std::size_t i = 1; i <= nn; ++i) bf[i] = static_cast<float>(b[i]);
  // Into the permuted order: KEEP(i) is the position of row i, KEEP(M+p)
  // the column at position p.
  std::vector<float> rhs(nn), x(nn), w(nn);
  for (std::int32_t i = 1; i <= n; ++i) {
    if (!trans) {
      rhs[static_cast<std::size_t>(f.k(i) - 1)] = bf[static_cast<std::size_t>(i)];
    } else {
      rhs[static_cast<std::size_t>(i - 1)] = bf[static_cast<std::size_t>(f.k(n + i))];
    }
  }
  // KEEP positions of the pointers and of the blocks (iblock(1,1) is
  // KEEP(NBLOCK+3)).
  const std::int64_t iptrl = 2 * static_cast<std::int64_t>(n), iptru = iptrl + n, iptrd = iptru + n,
                     iptro = iptrd + n + 1, nblock = 6 * static_cast<std::int64_t>(n);
  const Mgmnz& z = mgmnz();
  // KEEP offsets are zero-based for the pointers and 1-based for k(). With n = 10, kp + iptrl is
  // KEEP(21), iptro is 51 and kp + nblock + 2 is KEEP(63). newne splits both workspace arrays:
  // su24d gets the part after it and the part from the start separately.
  const std::int32_t newne = f.newne();
  const std::int32_t la = std::min(z.eqrow.size(), z.eqcoef.size());
  Su24Cntl cntl;
  Su24Icntl icntl;
  su24i(cntl, icntl);
  const Su25Icntl icntl5{0, 0, 0, icntl[3], icntl[4], 0, 0};
  const std::int32_t* kp = f.keep.data();
  su24d(n, newne, la - newne, z.eqcoef.data() + newne, z.eqcoef.data(), z.eqrow.data() + newne, z.eqrow.data(),
        kp + iptrd, kp + iptro, f.k(nblock + 5), kp + nblock + 2, kp + iptrl, kp + iptru, rhs.data(), x.data(), trans,
        icntl5, w.data());
  // Back from the permuted order: unknowns are the columns (rows of A
  // when transposed).
  std::vector<double> xs(nn + 1);
  // Undoes the permutation on the solution side: if KEEP(n+1) is 4, the first solved value is
  // unknown 4.
  for (std::int32_t p = 1; p <= n; ++p) {
    if (!trans) xs[static_cast<std::size_t>(f.k(n + p))] = x[static_cast<std::size_t>(p - 1)];
    if (trans) xs[static_cast<std::size_t>(p)] = x[static_cast<std::size_t>(f.k(p) - 1)];
  }
  std::vector<double> r(nn + 1);
  for (std::size_t i = 1; i <= nn; ++i) r[i] = static_cast<double>(bf[i]);
  for (const Entry& x2 : e) {
    const auto eq = static_cast<std::size_t>(trans ? x2.col : x2.row);
    const auto un = static_cast<std::size_t>(trans ? x2.row : x2.col);
    r[eq] -= x2.val * xs[un];
  }
  double rmax = 0, amax = 0, xmax = 0, bmax = 0;
  for (std::size_t i = 1; i <= nn; ++i) {
    rmax = std::max(rmax, std::fabs(r[i]));
    amax = std::max(amax, anorm[i]);
    xmax = std::max(xmax, std::fabs(xs[i]));
    bmax = std::max(bmax, std::fabs(static_cast<double>(bf[i])));
  }
  const double d = amax * xmax + bmax;
  // A zero denominator would divide by zero, so the residual is then returned unscaled.
  return d == 0 ? rmax : rmax / d;
}

}  // namespace hv::lugen
