// The slice table of the version-1 writers.
#include "har/slices.h"

#include <cstdlib>

#include "core/stop.h"

namespace hv {

// Finds the split dimension from running products, sets the number of values in each slice, then
// walks the slices with a running offset to turn each into first and last positions. The order
// matters, since the positions are worked out from the counts. The first dimension varies fastest,
// and offsets count from 0 while stored positions count from 1.
void compute_appropriate_slice(std::int32_t acdim, std::span<const std::int64_t> numtousearray, std::int64_t maxwrt,
                               std::vector<std::int32_t>& st_end_pos, std::vector<std::int32_t>& nwrites,
                               std::int32_t& nrec) {
  if (!st_end_pos.empty() || !nwrites.empty()) {
    error_stop("compute_appropriate_slice", "E-Slice tables already allocated", prog_err_id);
    std::abort();
  }
  const auto nd = static_cast<std::size_t>(acdim < 0 ? 0 : acdim);
  auto num = [&](std::size_t d) { return d < numtousearray.size() ? numtousearray[d] : 1; };
  std::vector<std::int64_t> cum(nd), low(nd);
  for (std::size_t d = 0; d < nd; ++d) {
    // `cum[d]` is the number of values in dimensions up to d, and `low[d]` the step between
    // neighbours along d. A 3x4x5 box gives 3, 12, 60 and 1, 3, 12; with `maxwrt` 10 the split
    // falls on the second dimension.
    cum[d] = (d == 0 ? 1 : cum[d - 1]) * num(d);
    low[d] = d == 0 ? 1 : cum[d - 1];
  }
  // The split dimension: the first whose cumulated product reaches maxwrt;
  // when none does, the last (the whole box is one slice along it).
  std::size_t n = 0;
  if (nd > 0) {
    n = nd - 1;
    for (std::size_t d = 0; d < nd; ++d) {
      if (cum[d] >= maxwrt) {
        n = d;
        break;
      }
    }
  }
  const std::int64_t lown = nd > 0 ? low[n] : 1;
  const std::int64_t sizen = num(n);
  // This is how many positions of the split dimension fit in one record: 10 / 3 gives 3. The floor
  // of 1 keeps the division below valid.
  std::int64_t chunk = maxwrt / lown;
  if (chunk < 1) chunk = 1;
  // Rounding up makes room for a shorter last slice: 4 positions in runs of 3 need 2 slices.
  const std::int64_t t = sizen <= 0 ? 1 : (sizen + chunk - 1) / chunk;
  std::int64_t upper = 1;
  // The slices repeat for every position above the split, here 5 times, for 10 records in all.
  for (std::size_t d = n + 1; d < nd; ++d) upper *= num(d);
  if (upper < 1) upper = 1;
  const std::int64_t total = t * upper;
  nrec = static_cast<std::int32_t>(total);
  nwrites.assign(static_cast<std::size_t>(total < 1 ? 1 : total), 0);
  for (std::int64_t r = 0; r < upper; ++r) {
    for (std::int64_t k = 0; k < t; ++k) {
      // The last run takes what remains, so the example's counts alternate between 9 and 3.
      const std::int64_t cnt = (k < t - 1 ? chunk : sizen - (t - 1) * chunk) * lown;
      nwrites[static_cast<std::size_t>(r * t + k)] = static_cast<std::int32_t>(cnt);
    }
  }
  st_end_pos.assign(static_cast<std::size_t>(14 * total), 1);
  std::int64_t s = 0;
  for (std::int64_t k = 0; k < total; ++k) {
    const std::int64_t w = nwrites[static_cast<std::size_t>(k)];
    for (std::size_t d = 0; d < nd && d < 7; ++d) {
      if (cum[d] <= 0 || low[d] <= 0) continue;  // an empty box: callers never slice one
      const std::size_t at = static_cast<std::size_t>(14 * k) + 2 * d;
      // The second slice of the example has s = 9 and w = 3, covering offsets 9 to 11: positions 1
      // to 3, 4 to 4 and 1 to 1.
      st_end_pos[at] = static_cast<std::int32_t>((s % cum[d]) / low[d] + 1);
      st_end_pos[at + 1] = static_cast<std::int32_t>(((s + w - 1) % cum[d]) / low[d] + 1);
    }
    s += w;
  }
}

}  // namespace hv
