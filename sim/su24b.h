// Factorise phase of the SU24 sparse LU (`su24bg`): after the analysis,
// the current values are loaded into the permuted positions of the
// workspace arrays `eqcoef`/`eqrow` (module `mgmnz`) and the diagonal
// blocks are factorised one after the other, triangular blocks needing no
// work and every other block going to `su25bg`; the factors follow the
// matrix entries in the same arrays. When a block needs more factor space
// the arrays grow in place (`mgsvramnz`) and that block's factorisation
// goes on where it stopped. Per-block statistics of the last
// factorisation are kept in `mgsu24b1`.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sim/su24a.h"
#include "sim/su24i.h"

namespace hv {

// Statistics of the diagonal-block factors of the last factorisation.
struct Mgsu24b1 {
  std::int32_t totnzludiag = 0;
  std::int32_t maxnzludiag = 0;
  std::int32_t maxnzludiagblocknumber = -1;
  std::int32_t nzbeforelargestnzlu = 0;
};
Mgsu24b1& mgsu24b1();

// m = n the order, ne the entries; job 1, 2 or 3, or 81 (job 1 that gives
// up with info(1) = -7 instead of growing the workspace when a block runs
// out of factor space; job becomes 1). jcn: the entry map of the analysis;
// keep: its permutations and block structure, the factor pointers written
// here. w: m reals of work; iw: 2m + 2n integers of work. info(12):
// info(1) 0, 2 (rank deficient) or negative; info(4) the smallest workspace
// length that fits; info(5) the rank estimate; info(6) entries dropped.
// rinfo: floating-point operations. debg_loc(mmdebg_loc): debug switches.
// Invalid arguments stop the run.
void su24bg(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t& job, const std::int32_t* jcn,
            std::span<std::int32_t> keep, const Su24Cntl& cntl, const Su24Icntl& icntl, float* w, std::int32_t* iw,
            Su24Info& info, float& rinfo, std::int32_t mmdebg_loc, const std::int32_t* debg_loc,
            std::string& errmes);

}  // namespace hv
