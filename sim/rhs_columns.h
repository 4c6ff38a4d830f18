// The right-hand sides of a step (`mgsim1`): the sum over the shocked
// components of this step's shock times the component's column of the full
// equation matrix, for the cumulative solution and each subtotal, and at the
// first step of the first of several multi-step calculations the first-step
// columns of the other calculations too. `mgstrh` builds one column from
// the column classes of `shenv`; `wkcirh` the total column from the shock
// lists, and in its full form writes shocked columns and the total to a
// file.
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
// lists `shockl` of `nvar` variables of `vectle` components; the shocks
// of a variable are taken in the order of its list.
void wkcirh(std::int32_t nvar, std::span<const std::int32_t> vectle, std::int32_t nequat,
            std::span<const std::int32_t> shockc, std::int32_t tshlis, std::span<const std::int32_t> shockl,
            std::span<const float> shock, const FullMatrix& m, std::span<float> sbtcol, std::string& errmes);

// What the full form of `wkcirh` does besides the sum. `anytot`: form the
// total column. `shinic`: scale each shocked column of the matrix by its
// shock in place. `anyivc`: write each shocked column whose component is
// also in the individual list (`iexcom`, `tiexli`, `iexlis`, the same
// two-level list) to `rhsuni`: a record of the variable and component
// numbers (4-byte integers), its values as a real record chain and its row
// numbers as an integer record chain (`mmrlr`, `mmrli` the record lengths);
// `isup16` also shows them on the terminal. `tconrh`: after the columns,
// the record (0, 0) and the total column as a real record chain.
struct RhsColumnWrite {
  bool anytot = true, shinic = false, anyivc = false, tconrh = false, isup16 = false;
  std::span<const std::int32_t> iexcom;
  std::int32_t tiexli = 0;
  std::span<const std::int32_t> iexlis;
  std::int32_t rhsuni = 0, mmrlr = 0, mmrli = 0;
};

// The full form on the matrix `a`, `irn`, `colptr` of `nequat` rows (`a`
// is changed only with `shinic`); `nshuse` comes back as the shocks used,
// `numrhs` as the columns written.
void wkcirh(std::int32_t nvar, std::span<const std::int32_t> vectle, std::int32_t nequat,
            std::span<const std::int32_t> shockc, std::int32_t tshlis, std::span<const std::int32_t> shockl,
            std::span<const float> shock, const RhsColumnWrite& w, std::span<float> a,
            std::span<const std::int32_t> irn, std::span<const std::int32_t> colptr, std::span<float> sbtcol,
            std::int32_t& nshuse, std::int32_t& numrhs, std::string& errmes);

// `lhrhdn`: the left-hand side and right-hand sides were already made for
// this step (then only the first step of a redone calculation, `rustp1`,
// makes them again). `newtan` the Newton action of the pass.
void mgsim1(bool lhrhdn, bool rustp1, const StepPosition& pos, std::int32_t swkun, char newtan, const FullMatrix& m,
            std::string& errmes);

}  // namespace hv
