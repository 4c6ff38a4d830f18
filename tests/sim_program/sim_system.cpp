// The fixture model's system at the current levels, on file and in memory.
#include "sim_system.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "model/engine_counts.h"
#include "sim/mgmnz.h"

namespace hv::simprog {

simfix::SimModel model_at(const simfix::SimModel& m, double x1, double x2) {
  // Works on a copy, so run can form the system of every pass from one unchanged model.
  simfix::SimModel at = m;
  at.x0[0] = x1;
  at.x0[1] = x2;
  return at;
}

void write_equations_file(const simfix::SimModel& m, const std::string& path, const std::string& layout) {
  eqfile::write(path, layout, m.headers());
}

void load_full_matrix(const simfix::SimModel& m) {
  const std::vector<simfix::SimModel::Entry> es = m.matrix();
  Mgmnz& z = mgmnz();
  Dxinc5& d5 = dxinc5();
  if (static_cast<std::int64_t>(es.size()) > z.minmmnz) std::abort();
  std::int32_t col = 0;
  std::int64_t k = 0;
  for (const simfix::SimModel::Entry& e : es) {
    // Entries must come sorted by column. k counts from 1, and a column's pointer is set when its
    // first entry appears; a column passed over gets the same pointer as the next. Entries in
    // columns 1, 1 and 3 give pointers 1, 3, 3 and a closing 4.
    ++k;
    while (col < e.col) d5.colptr(++col) = static_cast<std::int32_t>(k);
    z.eqcoef(k) = e.value;
    z.eqrow(k) = e.row;
  }
  d5.colptr(col + 1) = static_cast<std::int32_t>(k) + 1;
  z.eqnz = static_cast<std::int32_t>(k);
}

void hand_over_ready(const simfix::SimModel& m, std::int32_t totrow, std::int32_t totcol, bool first,
                     std::int32_t nmstsl) {
  const std::vector<simfix::SimModel::Entry> es = m.matrix();
  Dxinc5& d5 = dxinc5();
  // Sums coefficient times shock over the shocked columns, without changing the sign; rows that no
  // shock reaches stay 0.
  const auto rhs = [&](std::span<float> to, const EngineArray<float>& xs) {
    std::fill_n(to.begin(), totrow, 0.0f);
    for (const simfix::SimModel::Entry& e : es)
      if (e.col <= totcol && d5.shenv(e.col, 1) == 's') to[static_cast<std::size_t>(e.row - 1)] += e.value * xs(e.col);
  };
  rhs(d5.cumcol.column(1), d5.xshock);
  // Calculations 2 and 3 share the first pass's matrix but have their own shocks, so their
  // right-hand sides are made along with it, once.
  if (first && nmstsl >= 2) rhs(d5.mstsol.column(1, 2), d5.xshoc2);
  if (first && nmstsl >= 3) rhs(d5.mstsol.column(1, 3), d5.xshoc3);
  Mgmnz& z = mgmnz();
  std::int64_t k = 0;
  for (const simfix::SimModel::Entry& e : es) {
    const std::int32_t c = d5.lhsmap(e.col);
    // Exogenous columns map to 0 and are left out; the others are stored under their
    // left-hand-side number.
    if (c == 0) continue;
    ++k;
    z.eqcoef(k) = e.value;
    z.eqrow(k) = e.row;
    z.eqcol(k) = c;
  }
  z.eqnz = static_cast<std::int32_t>(k);
}

}  // namespace hv::simprog
