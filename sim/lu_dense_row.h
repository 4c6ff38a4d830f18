// The dense-row test of the sparse LU passes. A pass that scatters the
// columns' terms into their rows makes a chain of updates to a row with an
// entry in most columns (an arrow's dense row); it may keep that row's
// terms in a local instead, the same terms in the same order, so the row
// found steers speed alone and never a result.
#pragma once

#include <cstdint>

namespace hv {

// rows[0..found-1] are rows taken from `columns` sampled columns, no row
// twice from one column. The row found in more than half of those
// columns, when it lies in 1..limit, else 0.
std::int32_t dense_row_of_sample(const std::int32_t* rows, std::int32_t found, std::int32_t columns,
                                 std::int32_t limit);

// The number of columns the passes sample, spread evenly over the order.
inline constexpr std::int32_t kDenseRowSample = 64;

}  // namespace hv
