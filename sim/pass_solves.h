// The solves of a pass (`mgs3c`, `mgs1c`): with the LU decomposition of the
// pass in place, every right-hand-side column is solved with iterative
// refinement, optionally checked for its residuals and scaled back: the
// cumulative and subtotal columns of the current calculation and, at the
// first step of the first calculation, those of the first steps of
// calculations 2 and 3, which share the matrix. Each solution replaces its
// right-hand side. Column 1 of a block is the cumulative solution ("Cumulative
// solution"), column k+1 subtotal k ("Subtotal number k").
//
// Scaled equations: each right-hand side is multiplied by the factors of the
// equations before its solve and each solution by those of the variables
// after it. When the transpose was scaled and factorised, its rows are the
// variables: the equations then take its column factors (`cscal`) and the
// variables its row factors (`rscal`), in the solves and in the check of
// the unscaled system alike.
#pragma once

#include <cstdint>
#include <string>

#include "sim/m4828i.h"

namespace hv {

// What the solves of a pass share. `mat` describes the matrix and its
// factors (SU24 form when `use48`); `work` holds the refinement vectors
// (`itrefr`, `simrw`, `itrefy`, `itrfdr`, `itrfar`, `iww`); `rhs` (mmnrow)
// receives each column's right-hand side before its solve.
struct PassSolve {
  std::int32_t mmnrow = 0, totrow = 0;
  WkrsidMatrix* mat = nullptr;
  float* rhs = nullptr;
  M4828iWork work;
  bool itref = false, wrnens = false, rcpu = false, use48 = true, scaleq = false;
  std::int32_t mmnz48 = 0;
  const Su24Cntl* cntl = nullptr;
  const Su24Icntl* icntl = nullptr;
  Su24Error* error = nullptr;
  Su24Info* info = nullptr;
  const float* rscal = nullptr;  // totrow row factors of the factorised matrix (scaleq)
  const float* cscal = nullptr;  // totrow column factors of the factorised matrix (scaleq)
  std::int32_t kstepa = 1, kmstsl = 1, nmstsl = 1;
  std::int32_t mbncol = 0, mmsbt = 0, nsubto = 0;
};

// Solves the `nsubto`+1 columns of the block starting at `block`, leading
// dimension `ld`.
void mgs1c(const PassSolve& p, float* block, std::int32_t ld, std::string& errmes);

// `cumcol` (leading dimension mmnrow) and, when due, slots 2 and 3 of
// `mstsol` (leading dimension mbncol, mmsbt+1 columns per slot).
void mgs3c(const PassSolve& p, float* cumcol, float* mstsol, std::string& errmes);

}  // namespace hv
