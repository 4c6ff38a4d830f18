// Transversal, row renumbering and block triangular form in sequence.
#include "tests/lu/lu_pipeline.h"

#include <algorithm>

#include "sim/sx03d.h"
#include "sim/sx11a.h"

namespace hv::lugen {

void match_and_order(const Columns& c, BtfResult& r) {
  const std::int32_t n = c.n;
  const auto nn = static_cast<std::size_t>(n);
  const auto licn = static_cast<std::int32_t>(c.rowind.size());
  r.iperm.assign(nn, 0);
  sx11a_interface(n, c.rowind.data(), licn, c.colptr.data(), nullptr, r.iperm.data(), r.numnz);
  r.num = 0;
  if (r.numnz < n) return;
  // Vertex j (column j) reaches the columns matched to the rows of column
  // j: with rows renumbered by the matching, the diagonal is zero-free.
  r.ip.assign(c.colptr.begin(), c.colptr.end() - 1);
  r.lenr.resize(nn);
  for (std::size_t j = 0; j < nn; ++j) r.lenr[j] = c.colptr[j + 1] - c.colptr[j];
  r.icn.resize(std::max<std::size_t>(c.rowind.size(), 1));
  for (std::size_t k = 0; k < c.rowind.size(); ++k) {
    r.icn[k] = r.iperm[static_cast<std::size_t>(c.rowind[k] - 1)];
  }
  r.ior.assign(nn, 0);
  r.ib.assign(nn, 0);
  r.iw.resize(3 * nn);
  sx03d(n, r.icn.data(), licn, r.ip.data(), r.lenr.data(), r.ior.data(), r.ib.data(), r.num, r.iw.data());
  r.ib.resize(static_cast<std::size_t>(r.num));
}

}  // namespace hv::lugen
