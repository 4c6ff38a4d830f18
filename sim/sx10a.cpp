// In-place column sort by chain following.
#include "sim/sx10a.h"

namespace hv {

// Counts the entries of each column, turns the counts into start positions, then carries each
// entry to its column's next free place, picking up the one it displaces. Order within a column
// can change.
void sx10a(std::int32_t nc, std::int32_t maxa, float* a, std::int32_t* inum, std::int32_t* jptr,
           std::int32_t* jnum, std::int32_t jdisp) {
  if (nc <= 0) return;
  if (maxa <= 0) {
    for (std::int32_t j = 0; j < nc; ++j) jptr[j] = 1;
    return;
  }
  // 1-based views
  float* const A = a - 1;
  std::int32_t* const IN = inum - 1;
  std::int32_t* const JP = jptr - 1;
  std::int32_t* const JN = jnum - 1;
  for (std::int32_t j = 1; j <= nc; ++j) JP[j] = 0;
  for (std::int32_t k = 1; k <= maxa; ++k) ++JP[JN[k] + jdisp];
  std::int32_t pos = 1;
  for (std::int32_t j = 1; j <= nc; ++j) {
    const std::int32_t count = JP[j];
    // Columns 2,1,2,1,2 give counts 2 and 3, so starts 1 and 3.
    JP[j] = pos;
    pos += count;
  }
  for (std::int32_t i = 1; i <= maxa; ++i) {
    std::int32_t jce = JN[i] + jdisp;
    if (jce == 0) continue;
    float ace = A[i];
    std::int32_t ice = IN[i];
    // Column 0 marks a place as vacated or filled: the chain ends on reaching the vacated one, and
    // the outer loop skips filled ones.
    JN[i] = -jdisp;
    for (std::int32_t step = 1; step <= maxa; ++step) {
      const std::int32_t loc = JP[jce];
      JP[jce] = loc + 1;
      const float acep = A[loc];
      const std::int32_t icep = IN[loc];
      const std::int32_t jcep = JN[loc] + jdisp;
      A[loc] = ace;
      IN[loc] = ice;
      JN[loc] = -jdisp;
      if (jcep == 0) break;
      ace = acep;
      ice = icep;
      jce = jcep;
    }
  }
  // jptr holds one past each column's end: shift back to the starts.
  std::int32_t start = 1;
  // In the example above, ends 3 and 6 become starts 1 and 3.
  for (std::int32_t j = 1; j <= nc; ++j) {
    const std::int32_t end = JP[j];
    JP[j] = start;
    start = end;
  }
}

}  // namespace hv
