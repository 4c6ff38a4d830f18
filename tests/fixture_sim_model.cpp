// Test support: the simulation model with a known answer.
#include "fixture_sim_model.h"

#include <cmath>

namespace hv::simfix {

using eqfile::ints;
using eqfile::reals;
using eqfile::strings;

std::int32_t SimModel::totnum() const {
  std::int32_t t = 0;
  for (std::int32_t n : ncp) t += n;
  return t;
}

std::vector<SimModel::Entry> SimModel::matrix() const {
  const float s1 = static_cast<float>(x0[0] / (x0[0] + x0[1]));
  const float s2 = static_cast<float>(x0[1] / (x0[0] + x0[1]));
  std::vector<Entry> m;
  // q(j): columns 1-2.
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) m.push_back({i + 1, j + 1, static_cast<float>((i == j ? 1.0 : 0.0) - a[i][j])});
    m.push_back({6 + j, j + 1, -1.0f});
  }
  // s(i): columns 3-4.
  for (int i = 0; i < 2; ++i) m.push_back({i + 1, 3 + i, static_cast<float>(-b[i])});
  // d(k): columns 5-7; z: column 8.
  for (int k = 0; k < 3; ++k) m.push_back({3 + k, 5 + k, 1.0f});
  for (int k = 0; k < 3; ++k) m.push_back({3 + k, 8, static_cast<float>(-c[k])});
  // x1, x2: columns 9-10; y: column 11.
  m.push_back({6, 9, 1.0f});
  m.push_back({8, 9, -s1});
  m.push_back({7, 10, 1.0f});
  m.push_back({8, 10, -s2});
  m.push_back({8, 11, 1.0f});
  // $del_Newton: column 12, an entry in every row (stored zeros unless
  // the model says otherwise).
  for (int r = 1; r <= nequat; ++r)
    m.push_back({r, 12, del_newton.empty() ? 0.0f : del_newton.at(static_cast<std::size_t>(r - 1))});
  return m;
}

std::vector<eqfile::Header> SimModel::headers() const {
  std::vector<float> nonz;
  std::vector<std::int32_t> rpos, cptr;
  std::int32_t col = 0;
  for (const Entry& e : matrix()) {
    while (col < e.col) {
      cptr.push_back(static_cast<std::int32_t>(nonz.size()) + 1);
      ++col;
    }
    nonz.push_back(e.value);
    rpos.push_back(e.row);
  }
  return {
      eqfile::model_id("SIMFIX", 3, "model with a known answer"),
      strings("VARS", 15, vcnam),
      ints("VNCP", ncp),
      strings("STNM", 12, sets),
      ints("SSZ ", ssz),
      strings("STLB", 80, {"commodities", "industries"}),
      strings("ELST", 1, {"k", "k"}),
      strings("STEL", 12, elements),
      ints("NROW", {nequat}),
      reals("NONZ", nonz),
      ints("RPOS", rpos),
      ints("CPTR", cptr),
      strings("EQNM", 20, eqnam),
  };
}

std::vector<double> SimModel::exact_q_levels(const std::vector<double>& s_percent) const {
  // (I - A)^-1 B ln(1 + s), 2 by 2.
  const double m00 = 1 - a[0][0], m01 = -a[0][1], m10 = -a[1][0], m11 = 1 - a[1][1];
  const double det = m00 * m11 - m01 * m10;
  const double r0 = b[0] * std::log1p(s_percent.at(0) / 100.0), r1 = b[1] * std::log1p(s_percent.at(1) / 100.0);
  return {std::exp((m11 * r0 - m01 * r1) / det), std::exp((-m10 * r0 + m00 * r1) / det)};
}

}  // namespace hv::simfix
