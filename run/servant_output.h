// A servant's output file and what the master takes from it: `mgwslo`
// writes the servant's multi-step solution of its calculation ("MSTS") and
// its three largest residual ratios ("MXRR") under a temporary name and
// renames it when complete; `mgrslo` reads them into the master's solution
// of that calculation, keeps the larger ratios and copies the servant's UCX
// file onto the master's own.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// `nsol` is the solution length in use (rows of "MSTS"); `numcp` is not used.
void mgwslo(std::int32_t numcp, std::int32_t nsol, std::string& errmes);
void mgrslo(std::int32_t k, std::int32_t ksint, std::int32_t numcp, std::int32_t nsol, std::string& errmes);

}  // namespace hv
