// Test support: a small model with equations whose exact answer is known,
// for the simulation tests. Sets COM (2 elements) and IND (3). Variables,
// in order (columns of the equation matrix, one per component):
//   q(COM)  quantity, levels, percentage change  - log-linear block
//   s(COM)  price, levels, percentage change     - its shifters
//   d(IND)  value, change variable               - linear block
//   z       value, change variable
//   x1, x2  quantity, levels, percentage change
//   y       value, levels, percentage change     - Y = X1 + X2
//   $del_Newton                                  - Newton correction
// Equations (rows), in blocks:
//   E_q(COM)  q(i) - sum_j A(i,j) q(j) - B(i) s(i) = 0        rows 1-2
//   E_d(IND)  d(k) - C(k) z = 0                                rows 3-5
//   E_x1      x1 - q(1) = 0,  E_x2  x2 - q(2) = 0              rows 6-7
//   E_y       y - S1 x1 - S2 x2 = 0, S the shares X/(X1+X2)     row 8
// The Newton column holds a stored zero in every row (or `del_newton`).
// With q, x1, x2 and y levels starting at X0, the levels answer of the
// log-linear block to shocks s is exp((I-A)^-1 B ln(1+s/100)) times the
// start levels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eqfile_support.h"

namespace hv::simfix {

struct SimModel {
  std::vector<std::string> sets = {"COM", "IND"};
  std::vector<std::int32_t> ssz = {2, 3};
  std::vector<std::string> elements = {"food", "manu", "agr", "mine", "serv"};  // set after set
  std::vector<std::string> vcnam = {"q", "s", "d", "z", "x1", "x2", "y", "$del_Newton"};
  std::vector<std::int32_t> vcnind = {1, 1, 1, 0, 0, 0, 0, 0};
  std::vector<std::int32_t> vcstn = {1, 1, 2};
  std::vector<std::int32_t> ncp = {2, 2, 3, 1, 1, 1, 1, 1};
  std::vector<char> vcvpqtype = {'q', 'p', 'v', 'v', 'q', 'q', 'v', 'n'};
  std::vector<std::int32_t> vclev = {1, 1, 0, 0, 1, 1, 1, 0};  // levels variables
  std::vector<std::string> eqnam = {"E_q", "E_d", "E_x1", "E_x2", "E_y"};
  std::vector<std::int32_t> eqnind = {1, 1, 0, 0, 0};
  std::vector<std::int32_t> eqstn = {1, 2};
  std::int32_t nequat = 8;
  double a[2][2] = {{0.2, 0.3}, {0.1, 0.4}};
  double b[2] = {0.5, 0.7};
  double c[3] = {1.0, 2.0, 3.0};
  double x0[2] = {2.0, 3.0};  // start levels of X1 and X2
  // The Newton column row by row, as the residuals of the levels equations
  // make it in a Newton correction pass; empty: a stored zero in every row.
  std::vector<float> del_newton;

  std::int32_t totnum() const;
  // The full matrix, column after column (one column per component).
  struct Entry {
    std::int32_t row, col;
    float value;
  };
  std::vector<Entry> matrix() const;
  // The Equations file headers of the model.
  std::vector<eqfile::Header> headers() const;
  // Levels of q (relative to their start) after percentage shocks s.
  std::vector<double> exact_q_levels(const std::vector<double>& s_percent) const;
};

}  // namespace hv::simfix
