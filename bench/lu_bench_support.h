// Shared set-up of the benchmarks on generated sparse matrices: a matrix
// with its repeated entries summed and its out-of-range ones dropped, as
// a model's equation system reaches the LU.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "lu_matgen.h"

namespace hv::bench {

// Repeated entries summed, in column order.
inline lugen::Matrix summed(const lugen::Matrix& m) {
  std::map<std::pair<std::int32_t, std::int32_t>, float> e;
  for (std::size_t k = 0; k < m.nnz(); ++k)
    if (m.rows[k] >= 1 && m.rows[k] <= m.n && m.cols[k] >= 1 && m.cols[k] <= m.n)
      e[{m.cols[k], m.rows[k]}] += m.vals[k];
  lugen::Matrix r;
  r.n = m.n;
  for (const auto& [cr, v] : e) {
    r.rows.push_back(cr.second);
    r.cols.push_back(cr.first);
    r.vals.push_back(v);
  }
  return r;
}

}  // namespace hv::bench
