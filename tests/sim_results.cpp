// Test support: the results of a simulation in its Solution file.
#include "sim_results.h"

#include <cstdio>

#include "core/textfield.h"
#include "har/data_put.h"
#include "sim/component_lists.h"

namespace hv::simres {

namespace {

std::int32_t n_of(std::size_t n) { return static_cast<std::int32_t>(n); }

void reals(std::int32_t unit, const char* header, const std::vector<float>& v, const char* lname,
           std::string& errmes) {
  const std::vector<float> room = v.empty() ? std::vector<float>{0.0f} : v;
  putrv(unit, header, room, n_of(room.size()), 1, n_of(v.size()), 1, lname, errmes);
}

void ints(std::int32_t unit, const char* header, const std::vector<std::int32_t>& v, const char* lname,
          std::string& errmes) {
  putiv(unit, header, v, n_of(v.size()), 1, n_of(v.size()), 1, lname, errmes);
}

}  // namespace

void write_results(std::int32_t unit, const Results& r, std::string& errmes) {
  const std::int32_t t = n_of(r.cums.size());
  reals(unit, "CUMS", r.cums, "Cumulative solution (cum-retained endogenous components only)", errmes);
  if (!r.lvok.empty()) {
    std::vector<std::string> yn;
    for (char c : r.lvok) yn.emplace_back(1, c);
    putcv(unit, "LVOK", yn, n_of(yn.size()), 1, n_of(yn.size()), 1, "Levels results available (y/n)", errmes);
    reals(unit, "LEVB", r.levb, "Levels before the simulation", errmes);
    reals(unit, "LEVA", r.leva, "Levels after the simulation", errmes);
  }
  const std::int32_t s = n_of(r.subtotals.size());
  if (s == 0) return;
  ints(unit, "STLS", {s, t}, "Number of subtotals and of cumulatively-retained components", errmes);
  std::vector<std::string> desc;
  for (const Subtotal& st : r.subtotals) desc.push_back(tf_fit(st.description, 77));
  putcv(unit, "STDS", desc, s, 1, s, 77, "Subtotal descriptions", errmes);
  ints(unit, "NS1A", {1}, "Subtotals in one group of headers", errmes);
  std::vector<std::int32_t> stnl;
  for (const Subtotal& st : r.subtotals) stnl.push_back(n_of(st.list.size()));
  if (s > 1) ints(unit, "STNL", stnl, "Entries of the shocked list of each subtotal", errmes);
  for (std::int32_t k = 1; k <= s; ++k) {
    const Subtotal& st = r.subtotals[static_cast<std::size_t>(k - 1)];
    char g[8];
    std::snprintf(g, sizeof g, "%03d", k % 1000);
    reals(unit, (std::string(g) + "S").c_str(), st.values, "Subtotal solution", errmes);
    const std::vector<std::int32_t> list = st.list.empty() ? std::vector<std::int32_t>{0} : st.list;
    wrptr(unit, std::string(g) + "C", "ha", "Shocked components of the subtotal", n_of(st.counts.size()),
          n_of(st.counts.size()), st.counts, n_of(st.list.size()), n_of(list.size()), list, errmes);
  }
}

}  // namespace hv::simres
