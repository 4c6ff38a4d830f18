// Test aid of the block solves: factors of a small dense matrix written by
// hand in the layout of sim/su25c.h, by a plain left-looking elimination
// with partial pivoting over the first NP columns and the dense kernels on
// the rest, so that the solves can be checked without the sparse
// factorisation. Also the double-precision residual measure of the tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "sim/su25dense.h"

namespace hv::su25test {

// Column-major M by N matrix, entry (i, j) from 1.
struct DenseMat {
  std::int32_t m = 0, n = 0;
  std::vector<float> v;
  DenseMat(std::int32_t m_, std::int32_t n_) : m(m_), n(n_), v(static_cast<std::size_t>(m_) * n_, 0.0f) {}
  float& operator()(std::int32_t i, std::int32_t j) { return v[static_cast<std::size_t>(j - 1) * m + (i - 1)]; }
  float operator()(std::int32_t i, std::int32_t j) const { return v[static_cast<std::size_t>(j - 1) * m + (i - 1)]; }
};

// Uniform entries in [-1, 1], a share of them zero, plus `diag` on the
// diagonal.
inline DenseMat random_mat(std::int32_t m, std::int32_t n, std::uint32_t seed, double zero_share = 0.0,
                           float diag = 0.0f) {
  DenseMat a(m, n);
  std::mt19937 g(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::uniform_real_distribution<double> z(0.0, 1.0);
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t i = 1; i <= m; ++i) a(i, j) = z(g) < zero_share ? 0.0f : u(g);
  for (std::int32_t i = 1; i <= std::min(m, n); ++i) a(i, i) += diag;
  return a;
}

struct BlockFactors {
  std::vector<float> fact;
  std::vector<std::int32_t> irnf, iptrl, iptru;
  std::int32_t np = 0, rank = 0;
};

// Factors of A with NP packed columns. The full part's rows are listed in
// descending order, to show that the solve takes any order; pivtol as the
// dense kernels take it, icntl5 selects the kernel.
inline BlockFactors build_factors(const DenseMat& a, std::int32_t np, float pivtol = 0.0f, std::int32_t icntl5 = 128) {
  const std::int32_t m = a.m, n = a.n;
  BlockFactors f;
  f.np = np;
  f.fact = {0.0f, pivtol};
  f.irnf = {0, 0};
  f.iptrl.assign(static_cast<std::size_t>(n), 0);
  f.iptru.assign(static_cast<std::size_t>(n), 0);
  std::vector<std::int32_t> pivot_row(static_cast<std::size_t>(n) + 1, 0);
  std::vector<bool> pivoted(static_cast<std::size_t>(m) + 1, false);
  std::vector<std::vector<std::pair<std::int32_t, float>>> lcol(static_cast<std::size_t>(n) + 1);
  std::vector<float> dense;  // MF by NF, rows in the order of `drows`
  std::vector<std::int32_t> drows;
  std::vector<float> w(static_cast<std::size_t>(m) + 1);
  auto put = [&f](std::int32_t idx, float val) {
    f.irnf.push_back(idx);
    f.fact.push_back(val);
  };
  for (std::int32_t j = 1; j <= n; ++j) {
    if (j == np + 1) {
      for (std::int32_t r = m; r >= 1; --r)
        if (!pivoted[r]) drows.push_back(r);
    }
    for (std::int32_t r = 1; r <= m; ++r) w[r] = a(r, j);
    for (std::int32_t i = 1; i < j && i <= np; ++i) {
      if (pivot_row[i] == 0) continue;
      const float u = w[pivot_row[i]] * lcol[i][0].second;
      if (u == 0.0f) continue;
      put(i, u);
      w[pivot_row[i]] = 0.0f;
      for (std::size_t e = 1; e < lcol[i].size(); ++e) w[lcol[i][e].first] -= lcol[i][e].second * u;
    }
    f.iptru[j - 1] = static_cast<std::int32_t>(f.fact.size());
    if (j <= np) {
      std::int32_t p = 0;
      for (std::int32_t r = 1; r <= m; ++r)
        if (!pivoted[r] && (p == 0 || std::fabs(w[r]) > std::fabs(w[p]))) p = r;
      if (p != 0 && std::fabs(w[p]) > pivtol) {
        pivot_row[j] = p;
        pivoted[p] = true;
        ++f.rank;
        lcol[j].push_back({p, 1.0f / w[p]});
        for (std::int32_t r = 1; r <= m; ++r)
          if (!pivoted[r] && w[r] != 0.0f) lcol[j].push_back({r, w[r]});
        for (const auto& e : lcol[j]) put(e.first, e.second);
      }
    } else {
      for (std::int32_t r : drows) dense.push_back(w[r]);
    }
    f.iptrl[j - 1] = static_cast<std::int32_t>(f.fact.size());
  }
  if (np == n)
    for (std::int32_t r = m; r >= 1; --r)
      if (!pivoted[r]) drows.push_back(r);
  const auto mf = static_cast<std::int32_t>(drows.size());
  const std::int32_t nf = n - np;
  f.irnf[1] = mf;
  std::vector<std::int32_t> ipiv(static_cast<std::size_t>(nf), 0);
  if (nf > 0) {
    std::int32_t r = 0;
    su25_dense(icntl5, mf, nf, dense.data(), std::max(mf, 1), pivtol, ipiv.data(), r);
    f.rank += r;
  }
  f.fact.insert(f.fact.end(), dense.begin(), dense.end());
  f.irnf.insert(f.irnf.end(), drows.begin(), drows.end());
  f.irnf.insert(f.irnf.end(), ipiv.begin(), ipiv.end());
  const std::size_t len = std::max(f.fact.size(), f.irnf.size()) + 1;
  f.fact.resize(len, 0.0f);
  f.irnf.resize(len, 0);
  return f;
}

// Normwise backward error of x for A x = b (A' x = b when trans), in double:
// ||b - A x||_inf / (||A||_inf ||x||_inf + ||b||_inf).
inline double backward_error(const DenseMat& a, const std::vector<float>& x, const std::vector<float>& b, bool trans) {
  const std::int32_t rows = trans ? a.n : a.m, cols = trans ? a.m : a.n;
  double rmax = 0, anorm = 0, xmax = 0, bmax = 0;
  for (std::int32_t i = 1; i <= rows; ++i) {
    double s = b[i - 1], arow = 0;
    for (std::int32_t j = 1; j <= cols; ++j) {
      const double e = trans ? a(j, i) : a(i, j);
      s -= e * x[j - 1];
      arow += std::fabs(e);
    }
    rmax = std::max(rmax, std::fabs(s));
    anorm = std::max(anorm, arow);
    bmax = std::max(bmax, std::fabs(static_cast<double>(b[i - 1])));
  }
  for (float v : x) xmax = std::max(xmax, std::fabs(static_cast<double>(v)));
  const double d = anorm * xmax + bmax;
  return d == 0 ? rmax : rmax / d;
}

// A x (A' x when trans) in double, rounded to single.
inline std::vector<float> times(const DenseMat& a, const std::vector<float>& x, bool trans) {
  const std::int32_t rows = trans ? a.n : a.m, cols = trans ? a.m : a.n;
  std::vector<float> y(static_cast<std::size_t>(rows));
  for (std::int32_t i = 1; i <= rows; ++i) {
    double s = 0;
    for (std::int32_t j = 1; j <= cols; ++j) s += static_cast<double>(trans ? a(j, i) : a(i, j)) * x[j - 1];
    y[i - 1] = static_cast<float>(s);
  }
  return y;
}

}  // namespace hv::su25test
