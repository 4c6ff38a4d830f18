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
#include <utility>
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
  // Columns (from 1) that no equation holds: their entries are left out.
  std::vector<std::int32_t> no_equation;
  // Pairs (a, b) of columns (from 1): column b holds the entries of column
  // a in place of its own, making the two equal.
  std::vector<std::pair<std::int32_t, std::int32_t>> equal_columns;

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

namespace hv::simfix {

// A model for the Solution-file tests, as the set-up leaves its tables
// before a simulation. Sets COM (food manu), IND (agr mine serv), SUB
// (mine serv) within IND, TOP (serv) within SUB, and the VoduRar set VDR
// (v1 v2). Variables, in order, with their status:
//   q(COM) c  exogenous and shocked food (5), endogenous manu
//   s(COM) c  exogenous and shocked (1, 2)
//   d(IND) c  exogenous agr, endogenous mine and serv
//   z      c  exogenous, not shocked
//   y      b  backsolved
//   w(SUB) b  backsolved
//   o(COM) o  omitted
//   u      s  substituted out
//   t      B  substituted out (internal)
//   v(VDR) c  endogenous, over the VoduRar set
struct SolutionModel {
  std::vector<std::string> vcnam = {"q", "s", "d", "z", "y", "w", "o", "u", "t", "v"};
  std::vector<char> vcstat = {'c', 'c', 'c', 'c', 'b', 'b', 'o', 's', 'B', 'c'};
  std::vector<char> vctp = {'p', 'p', 'c', 'c', 'p', 'p', 'p', 'c', 'c', 'p'};
  std::vector<char> vpq = {'q', 'p', 'v', 'v', 'u', 'q', 'n', 'n', 'n', 'v'};
  std::vector<std::int32_t> vcnind = {1, 1, 1, 0, 0, 1, 1, 0, 0, 1};
  std::vector<std::int32_t> vcstn = {1, 1, 2, 3, 1, 5};
  // The backsolved and condensed variables.
  std::vector<std::int32_t> bvc = {1, 2, 3, 4, 5, 6, 10};  // their numbers
  std::vector<std::int32_t> bvcncp = {2, 2, 3, 1, 1, 2, 2};
  // The condensed ones: components and closure.
  std::vector<std::int32_t> cvcncp = {2, 2, 3, 1, 2};
  std::vector<std::int32_t> excmp = {1, 2, 1, 1, 0};
  std::vector<std::int32_t> exlst = {1, 1};
  std::vector<std::int32_t> endcmp = {1, 0, 2, 0, 2};
  std::vector<std::int32_t> endlst = {2, 2, 3};
  std::vector<std::int32_t> shcomp = {1, 2, 0, 0, 0};
  std::vector<std::int32_t> shlst = {1};
  std::vector<float> shock = {5.0f, 1.0f, 2.0f};
};

// Puts the model into the model tables and the simulation stores, with
// room for `mmshk` shocks and `mmlist` list entries.
void install_solution_model(const SolutionModel& sm, std::int32_t mmshk = 20, std::int32_t mmlist = 20);

}  // namespace hv::simfix
