// Scaling of the left-hand-side matrix before its decomposition (`mgsim2`):
// row and column factors by logarithmic least squares (`sx19a`, or
// `sx09ax` under debug switch 74), kept as the factors themselves in
// `rscal` and `cscal` (1-based by row and column), and every entry k
// replaced by rscal(eqrow(k)) * eqcoef(k) * cscal(eqcol(k)). Debug switch
// 73 reports the range of each set of factors, switch 72 lists them at
// the first step. A failure of the scaling routine stops the run.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

void mgsim2(std::int32_t ndebg, std::span<const std::int32_t> debg, std::int32_t mmnrow, std::int32_t totrow,
            std::int32_t lhsnz, std::int32_t dsimrw, std::int32_t mmnz, std::int32_t mmnz1, std::int32_t mmnz2,
            std::int32_t kstepa, std::int32_t kmstsl, std::int32_t ksinta, std::int32_t dscal, std::span<float> rscal,
            std::span<float> cscal, std::span<float> eqcoef, std::span<const std::int32_t> eqrow,
            std::span<const std::int32_t> eqcol, std::span<float> simrw, std::string& errmes);

}  // namespace hv
