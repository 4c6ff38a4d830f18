// Transversal, row renumbering and block triangular form in sequence.
#include "lu_pipeline.h"

#include <algorithm>

#include "sim/sx03d.h"
#include "sim/sx11a.h"

namespace hv::lugen {

// Matches rows to columns, then, only at full rank, turns the columns into renumbered rows by a
// counting sort and has sx03d find the blocks. Stored indices and starts count from 1, hence the -
// 1 in the subscripts.
void match_and_order(const Columns& c, BtfResult& r) {
  const std::int32_t n = c.n;
  const auto nn = static_cast<std::size_t>(n);
  const auto licn = static_cast<std::int32_t>(c.rowind.size());
  r.iperm.assign(nn, 0);
  sx11a_interface(n, c.rowind.data(), licn, c.colptr.data(), nullptr, r.iperm.data(), r.numnz);
  r.num = 0;
  // The vectors below keep what an earlier call left in r, so num == 0 must be tested before
  // reading them.
  if (r.numnz < n) return;
  // Row i becomes row iperm(i); its columns are listed in column order.
  r.lenr.assign(nn, 0);
  r.ip.resize(nn);
  r.icn.resize(std::max<std::size_t>(c.rowind.size(), 1));
  for (const std::int32_t i : c.rowind) ++r.lenr[static_cast<std::size_t>(r.iperm[static_cast<std::size_t>(i - 1)] - 1)];
  // Row lengths 2, 1, 3 give starts 1, 3, 4.
  std::int32_t pos = 1;
  for (std::size_t p = 0; p < nn; ++p) {
    r.ip[p] = pos;
    pos += r.lenr[p];
  }
  // A copy advances as rows fill, leaving ip at the row starts sx03d needs.
  std::vector<std::int32_t> next(r.ip);
  for (std::int32_t j = 1; j <= n; ++j) {
    for (std::int32_t k = c.colptr[static_cast<std::size_t>(j - 1)]; k < c.colptr[static_cast<std::size_t>(j)]; ++k) {
      const std::int32_t p = r.iperm[static_cast<std::size_t>(c.rowind[static_cast<std::size_t>(k - 1)] - 1)];
      r.icn[static_cast<std::size_t>(next[static_cast<std::size_t>(p - 1)]++ - 1)] = j;
    }
  }
  r.ior.assign(nn, 0);
  r.ib.assign(nn, 0);
  std::vector<std::int32_t> iw(3 * nn);
  sx03d(n, r.icn.data(), licn, r.ip.data(), r.lenr.data(), r.ior.data(), r.ib.data(), r.num, iw.data());
  r.ib.resize(static_cast<std::size_t>(r.num));
}

}  // namespace hv::lugen
