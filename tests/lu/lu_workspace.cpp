// Loading a generated matrix into the simulation's LU workspace.
#include "tests/lu/lu_workspace.h"

#include <cstdlib>

#include "sim/mgmnz.h"

namespace hv::lugen {

// Gives the shared row and value arrays twice the entry count, new unless kept ones are long
// enough, and fills them with the matrix in front and zeros up to that length.
void load_workspace(const Matrix& m, bool kept) {
  Mgmnz& z = mgmnz();
  const auto ne = static_cast<std::int32_t>(m.nnz());
  const std::int64_t la = 2 * static_cast<std::int64_t>(ne);
  if (!kept || z.eqrow.size() < la || z.eqcoef.size() < la) {
    z.eqrow.release();
    z.eqcoef.release();
    if (z.eqrow.allocate(la) != 0 || z.eqcoef.allocate(la) != 0) std::abort();
  }
  for (std::int64_t k = 1; k <= la; ++k) {
    z.eqcoef(k) = k <= ne ? m.vals[static_cast<std::size_t>(k - 1)] : 0.0f;
    z.eqrow(k) = k <= ne ? m.rows[static_cast<std::size_t>(k - 1)] : 0;
  }
  // The real sizes, not twice the entry count, since kept arrays may have grown longer.
  z.mmnz = z.eqrow.size();
  z.mmnz1 = z.eqcoef.size();
  set_mgmnz_minima();
}

}  // namespace hv::lugen
