// The dense-row test: a majority vote over the sampled rows, then a count.
#include "sim/lu_dense_row.h"

namespace hv {

std::int32_t dense_row_of_sample(const std::int32_t* rows, std::int32_t found, std::int32_t columns,
                                 std::int32_t limit) {
  // The vote ends on the row that is more than half of the sample, if
  // one is; the count then says whether it is in more than half of the
  // columns. (A row in more than half of the columns that is not more
  // than half of the sample may be missed, which costs speed alone.)
  std::int32_t cand = 0, votes = 0;
  for (std::int32_t k = 0; k < found; ++k) {
    if (votes == 0) cand = rows[k];
    votes += rows[k] == cand ? 1 : -1;
  }
  std::int32_t count = 0;
  for (std::int32_t k = 0; k < found; ++k) count += rows[k] == cand ? 1 : 0;
  return 2 * count > columns && cand >= 1 && cand <= limit ? cand : 0;
}

}  // namespace hv
