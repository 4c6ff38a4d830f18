// Test support: the simulation model with a known answer.
#include "fixture_sim_model.h"

#include <algorithm>
#include <cmath>

#include "core/textfield.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"

namespace hv::simfix {

using eqfile::ints;
using eqfile::reals;
using eqfile::strings;

// The default counts add up to 12, the number of the last column that matrix() fills. matrix() has
// its row and column numbers written in, so a change to ncp alone moves this total but not the
// matrix.
std::int32_t SimModel::totnum() const {
  std::int32_t t = 0;
  for (std::int32_t n : ncp) t += n;
  return t;
}

// Entries are built in ascending column order, and by ascending row within a column. headers()
// depends on the column order, so a new entry has to go in at its column's place. Coefficients are
// worked out in double and narrowed to float once.
std::vector<SimModel::Entry> SimModel::matrix() const {
  // The shares come from the start levels: with 2 and 3 they are 0.4 and 0.6, and they enter row 8
  // with a minus sign. The two start levels must not add up to zero.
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
  // This runs before the copying below, so a pair whose source column is listed here leaves its
  // target column empty as well.
  for (std::int32_t c : no_equation) std::erase_if(m, [c](const Entry& e) { return e.col == c; });
  // Pairs are applied in order, so a later pair sees the columns as earlier pairs left them.
  for (const auto& [from, to] : equal_columns) {
    std::erase_if(m, [to = to](const Entry& e) { return e.col == to; });
    // The copies are gathered apart because appending to m while looping over it could invalidate
    // the loop's iterators.
    std::vector<Entry> copy;
    for (const Entry& e : m)
      if (e.col == from) copy.push_back({e.row, to, e.value});
    m.insert(m.end(), copy.begin(), copy.end());
  }
  // The copied entries sit at the end of m, out of column order. A stable sort puts them back in
  // place and keeps the row order within each column.
  if (!equal_columns.empty())
    std::stable_sort(m.begin(), m.end(), [](const Entry& x, const Entry& y) { return x.col < y.col; });
  return m;
}

std::vector<eqfile::Header> SimModel::headers() const {
  std::vector<float> nonz;
  std::vector<std::int32_t> rpos, cptr;
  std::int32_t col = 0;
  for (const Entry& e : matrix()) {
    // Each column gets the position, from 1, of its first entry in nonz. The loop also steps over
    // columns without entries, which get the same position as the next column: with only column 8
    // left out, columns 8 and 9 both get 12.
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

// Solves the 2 by 2 system in logarithms by Cramer's rule, then takes exponentials, so zero shocks
// give exactly 1. With the default numbers det is 0.8 * 0.6 - 0.3 * 0.1 = 0.45, and shocks of 10
// and 0 per cent give about 1.0656 and 1.0106. Two shocks are needed, since at() throws on a
// shorter list.
std::vector<double> SimModel::exact_q_levels(const std::vector<double>& s_percent) const {
  // (I - A)^-1 B ln(1 + s), 2 by 2.
  const double m00 = 1 - a[0][0], m01 = -a[0][1], m10 = -a[1][0], m11 = 1 - a[1][1];
  const double det = m00 * m11 - m01 * m10;
  const double r0 = b[0] * std::log1p(s_percent.at(0) / 100.0), r1 = b[1] * std::log1p(s_percent.at(1) / 100.0);
  return {std::exp((m11 * r0 - m01 * r1) / det), std::exp((-m10 * r0 + m00 * r1) / det)};
}

}  // namespace hv::simfix

namespace hv::simfix {

// The sets and subsets are fixed here, while variables, closure and shocks come from sm; the set
// numbers in sm.vcstn must therefore lie in 1 to 5. Tables filled by push_back are cleared first,
// so a repeated call replaces the earlier model instead of adding to it.
void install_solution_model(const SolutionModel& sm, std::int32_t mmshk, std::int32_t mmlist) {
  const auto u = [](std::int32_t n) { return static_cast<std::size_t>(n); };
  Mqmgcom1& m = mqmgcom1();
  // Sets and their elements.
  const std::vector<std::string> stnam = {"COM", "IND", "SUB", "TOP", "VDR"};
  const std::vector<std::vector<std::string>> elts = {
      {"food", "manu"}, {"agr", "mine", "serv"}, {"mine", "serv"}, {"serv"}, {"v1", "v2"}};
  const auto nst = static_cast<std::int32_t>(stnam.size());
  m.mmnst = m.numst = nst;
  m.stnam.clear();
  m.stlb.clear();
  m.stistm.assign(u(nst), std::string(6, ' '));
  m.sttp.assign(u(nst), 'n');
  m.stelst.assign(u(nst), 'k');
  m.stvodurar = {'n', 'n', 'n', 'n', 'y'};
  m.stszub.assign(u(nst), 0);
  m.ssz.clear();
  m.stadd.clear();
  m.stist.assign(u(nst), 0);
  Dxinc3& d3 = dxinc3();
  d3.stel.clear();
  for (std::int32_t s = 0; s < nst; ++s) {
    m.stnam.push_back(tf_fit(stnam[u(s)], 12));
    m.stlb.push_back(tf_fit("Set " + stnam[u(s)], 80));
    m.ssz.push_back(static_cast<std::int32_t>(elts[u(s)].size()));
    // Taken before the set's elements are appended, this is the position, from 1, of its first
    // element in stel: 1, 3, 6, 8 and 9 for the five sets.
    m.stadd.push_back(static_cast<std::int32_t>(d3.stel.size()) + 1);
    for (const std::string& e : elts[u(s)]) d3.stel.push_back(tf_fit(e, 12));
  }
  d3.mmel = static_cast<std::int32_t>(d3.stel.size());
  // Subsets: SUB in IND, TOP in SUB.
  m.mmnss = m.numss = 2;
  m.ssltsn = {3, 4};
  m.ssbgsn = {2, 3};
  m.ssvodurar = {'n', 'n'};
  m.ssios = {0, 0};
  // Subset k owns the ssmp entries from ssmpst[k] up to just before ssmpst[k+1], counted from 1;
  // the last value, 4, closes the second subset. Entries 2, 3 place mine and serv in IND, and the
  // final 2 places serv in SUB.
  m.ssmpst = {1, 3, 4};
  Dxinc6& d6 = dxinc6();
  d6.ssmp = {2, 3, 2};
  d6.dssmp = d6.nssmp = 3;
  // Variables.
  const auto nvc = static_cast<std::int32_t>(sm.vcnam.size());
  m.mmnvc = m.numvc = nvc;
  m.vcnam.clear();
  m.vclb.clear();
  for (const std::string& n : sm.vcnam) {
    m.vcnam.push_back(tf_fit(n, 15));
    m.vclb.push_back(tf_fit("Variable " + n, 80));
  }
  m.vcstat = sm.vcstat;
  m.vctp = sm.vctp;
  m.vcvpqtype = sm.vpq;
  m.vcnind = sm.vcnind;
  m.vcnind.push_back(0);
  m.vcstn = sm.vcstn;
  m.nvcstn = m.dvcstn = static_cast<std::int32_t>(sm.vcstn.size());
  m.vcstnp.clear();
  std::int32_t p = 1;
  for (std::int32_t i = 0; i < nvc; ++i) {
    // A variable without arguments does not advance p, so it shares its position with the next
    // variable: z, y and w all get 4 in the default model.
    m.vcstnp.push_back(p);
    p += sm.vcnind[u(i)];
  }
  m.smnd.assign(u(nvc), ' ');
  // The backsolved and condensed variables.
  Dxinc1& d = dxinc1();
  const auto nbvc = static_cast<std::int32_t>(sm.bvc.size());
  d.numbvc = nbvc;
  d.mmnbvc = nbvc;
  d.bvcnam.clear();
  d.bvclvn.clear();
  // The numbers in bvc count from 1, hence the k - 1 when the name is looked up.
  for (std::int32_t k : sm.bvc) {
    d.bvcnam.push_back(tf_fit(sm.vcnam[u(k - 1)], 15));
    d.bvclvn.push_back(tf_fit("L" + sm.vcnam[u(k - 1)], 12));
  }
  d.bvcncp = sm.bvcncp;
  d.bvcnin.assign(u(nbvc), 0);
  d.dbvcsn = static_cast<std::int32_t>(sm.vcstn.size());
  d.bvcstn.assign(u(d.dbvcsn), 0);
  const auto ncvc = static_cast<std::int32_t>(sm.cvcncp.size());
  d.numcvc = d.mmncvc = ncvc;
  d.cvcncp = sm.cvcncp;
  d.excmp = sm.excmp;
  d.shcomp = sm.shcomp;
  dxinc1().endcmp = sm.endcmp;
  // The lists and the shocks.
  Dxinc5& d5 = dxinc5();
  std::int32_t mbncol = 0;
  for (std::int32_t n : sm.bvcncp) mbncol += n;
  d5.mbncol = mbncol;
  d5.mmlist = mmlist;
  d5.mmshk = mmshk;
  // The array takes room for mmlist entries whatever the list's length, so v may hold at most that
  // many. Positions count from 1.
  const auto list = [&](EngineArray<std::int32_t>& a, const std::vector<std::int32_t>& v) {
    a = EngineArray<std::int32_t>();
    engine_obtain(a, mmlist);
    for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<std::int64_t>(i + 1)) = v[i];
  };
  // In the default model the lists name components just for variables that are partly in a group.
  // Variable s has both components exogenous and shocked, so it adds to excmp and shcomp but not
  // to exlst or shlst.
  list(d5.exlst, sm.exlst);
  list(d5.endlst, sm.endlst);
  list(d5.shlst, sm.shlst);
  // The totals count the entries in use, as distinct from the room given by mmlist.
  d5.texlst = static_cast<std::int32_t>(sm.exlst.size());
  d5.tndlst = static_cast<std::int32_t>(sm.endlst.size());
  d5.tshlst = static_cast<std::int32_t>(sm.shlst.size());
  d5.shock = EngineArray<float>();
  engine_obtain(d5.shock, mmshk);
  // Values follow variable order: 5 for the food component of q, then 1 and 2 for s. There may be
  // at most mmshk of them.
  for (std::size_t i = 0; i < sm.shock.size(); ++i) d5.shock(static_cast<std::int64_t>(i + 1)) = sm.shock[i];
  d5.tshock = static_cast<std::int32_t>(sm.shock.size());
}

}  // namespace hv::simfix
