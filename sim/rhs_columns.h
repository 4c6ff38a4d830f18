// The right-hand sides of a step (`mgsim1`): the sum over the shocked
// components of this step's shock times the component's column of the full
// equation matrix, for the cumulative solution and each subtotal, and at the
// first step of the first of several multi-step calculations the first-step
// columns of the other calculations too. `mgstrh` builds one column from
// the column classes of `shenv`; `wkcirh` the total column from the shock
// lists.
//
// The full matrix is in compressed-column form: column j holds the entries
// `colptr`(j) .. `colptr`(j+1)-1 (positions from 1) of `eqcoef`/`eqrow`.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sim/shock_partition.h"

namespace hv {

struct FullMatrix {
  std::int32_t totrow = 0, totcol = 0;
  std::span<const float> eqcoef;
  std::span<const std::int32_t> eqrow, colptr;
};

// Column `ksubto` (1 cumulative, k+1 subtotal k) of calculation `kmstsl`:
// `cumcol` of `dxinc5` for the first, else block `kmstsl` of `mstsol`.
void mgstrh(std::span<const float> shock, std::int32_t tshock, const FullMatrix& m, std::int32_t ksubto,
            std::int32_t kmstsl, std::string& errmes);

// The total column `sbtcol`(1..nequat) from the shock counts `shockc` and
// lists `shockl` of `nvar` variables of `vectle` components.
void wkcirh(std::int32_t nvar, std::span<const std::int32_t> vectle, std::int32_t nequat,
            std::span<const std::int32_t> shockc, std::int32_t tshlis, std::span<const std::int32_t> shockl,
            std::span<const float> shock, const FullMatrix& m, std::span<float> sbtcol, std::string& errmes);

// `lhrhdn`: the left-hand side and right-hand sides were already made for
// this step (then only the first step of a redone calculation, `rustp1`,
// makes them again). `newtan` the Newton action of the pass.
void mgsim1(bool lhrhdn, bool rustp1, const StepPosition& pos, std::int32_t swkun, char newtan, const FullMatrix& m,
            std::string& errmes);

}  // namespace hv
