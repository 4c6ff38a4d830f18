// Argument checks shared by the typed copies and writers: the count of
// leading dimensions of a section that lie whole and contiguous in memory,
// and the range checks of a write section and of a copy into a target
// array (either style), each stopping the run on a bad argument.
#pragma once

#include <cstdint>
#include <span>

namespace hv {

// Leading dimensions d = 1, 2, ... with numtousearray(d) = dimarray(d),
// nssmap(d) = 0 and stposarray(d) = 1, up to the first that fails; 0..acdim.
std::int32_t determine_mem_cont_dim(std::int32_t acdim, std::span<const std::int64_t> numtousearray,
                                    std::span<const std::int64_t> dimarray, std::span<const std::int32_t> nssmap,
                                    std::span<const std::int64_t> stposarray);

// A mapped dimension must start at 1; the section must lie inside dimarray.
// Stops the run (internal error) otherwise.
void test_write_input(std::span<const std::int64_t> stposarray, std::span<const std::int64_t> numtousearray,
                      std::span<const std::int64_t> dimarray, std::span<const std::int32_t> nssmap,
                      std::int32_t acdim);

// The write checks, then the target checks of a copy: in the "gaps" style
// the target extents against the counts and the source extents; in both
// styles room in the target for the values from stposoutarray on.
void test_copy_input(std::int32_t acdim, bool copywithgaps, std::span<const std::int32_t> nssmap,
                     std::span<const std::int64_t> stposarray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimoutarray,
                     std::int64_t stposoutarray, std::int64_t sizeoutarray);

}  // namespace hv
