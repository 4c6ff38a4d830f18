// Cutting an array of up to seven dimensions into the slices that the
// version-1 RE/RL and 2R/2I writers put into one record each: whole in the
// dimensions below a split dimension, a run of that dimension, one position
// of every dimension above it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace hv {

// st_end_pos: 14 entries per slice (first and last position of dimensions
// 1..7 within the box; (1, 1) beyond acdim); nwrites: values per slice;
// nrec: slice count. Both vectors must come in empty (a caller's fault
// otherwise, which ends the run).
void compute_appropriate_slice(std::int32_t acdim, std::span<const std::int64_t> numtousearray, std::int64_t maxwrt,
                               std::vector<std::int32_t>& st_end_pos, std::vector<std::int32_t>& nwrites,
                               std::int32_t& nrec);

}  // namespace hv
