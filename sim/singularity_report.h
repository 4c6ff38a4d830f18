// The report on a structurally singular left-hand-side matrix
// (`print_singularity_report`): its structural rank and rank deficiency,
// then the variables that could not be solved for and the equations that
// would not be used, named from the model's tables.
#pragma once

#include <cstdint>
#include <span>

#include "sim/lhs_matrix.h"

namespace hv {

// The tables that name a column (variable component) and a row (equation)
// of the left-hand side: the set, element, argument and equation tables of
// `names`, and the variables with their endogenous components.
struct SingularityTables {
  const LhsNames& names;
  std::int32_t nvar = 0;
  std::span<const std::int32_t> ncomp, endcmp;
  std::int32_t mmlist = 0;
  std::span<const std::int32_t> endlst;
};

// `ikeep1` as the analysis of a structurally singular matrix of order
// `totrow` leaves it: the unmatched rows ascending from position 1, the
// unmatched columns ascending from position `totrow`+1.
void print_singularity_report(std::int32_t strank, std::int32_t totrow, std::span<const std::int32_t> ikeep1,
                              const SingularityTables& t);

}  // namespace hv
