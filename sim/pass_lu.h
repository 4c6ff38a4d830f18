// The LU decomposition of a pass: how the one-simulation driver obtains the
// factors of its left-hand-side matrix. From an LU file of an earlier run
// (first step of the first calculation only; too small a workspace makes
// the driver enlarge it and start the pass again), from the PWK file that
// the first pass of a subinterval writes under automatic accuracy when that
// subinterval is redone, or by a fresh analysis and factorisation
// (`factorize_matrix`), which then writes the PWK file and a new LU file
// when due. `optimize_factorization` replaces the fresh decomposition by
// timed HVLU runs over search depths and column filters and ends the run.
//
// The matrix and its factors live in the workspace arrays of `mgmnz`
// (`eqcoef`, `eqrow`, `eqcol`); the caller gathers the rest in a `PassLu`.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "sim/singularity_report.h"
#include "sim/su24a.h"
#include "sim/su24i.h"

namespace hv {

struct PassLu {
  std::string_view caller = "mg";
  std::int32_t totrow = 0;
  std::int32_t lhsnz = 0;  // entries of the left-hand side (set from the PWK file)
  bool scaleq = false, ludecomposetranspose = false;
  bool autacc = false, autac0 = false, firstsol = false, rcpu = false;
  std::int32_t kstepa = 1, npassa = 1, ksint = 1;
  float sidone = 0.0f, silen = 0.0f, usu12 = 0.1f;
  Su24Cntl* cntl = nullptr;
  Su24Icntl* icntl = nullptr;
  Su24Info* info = nullptr;
  float* rinfo = nullptr;
  std::span<std::int32_t> ikeep1;    // dkeep1 entries
  std::span<float> rscal, cscal;     // dscal entries each
  float* simrw = nullptr;            // real work of the factorisation (4 totrow)
  std::int32_t* iww = nullptr;       // integer work of the factorisation (4 totrow)
  std::int32_t pwkun = 0;            // the PWK file (automatic accuracy)
  bool nopwk = false;                // debug switch 53: write no PWK file
  std::int32_t saveun = 0;           // the LU file to write
  bool savelu = false;               // cleared once written
  // For a singular matrix: the tables of the report, and the texts of one
  // column (variable component) and of one row (equation), both from 1.
  const SingularityTables* tables = nullptr;
  std::function<std::string(std::int32_t)> column_text, row_text;
  // Memory report: the run's settings (the sizes are taken from mgmnz).
  bool mem_nsint_autacc = false;
  std::int32_t nsint = 1;
};

// What the LU stage keeps over a run.
struct PassLuState {
  std::int32_t lhsnzbig = 0;    // largest left-hand side factorised
  std::int32_t nmnzal = 0;      // workspace reallocations for LU files
  bool piv2lh2valid = false;    // the previous pivots may be reused
};
PassLuState& pass_lu_state();
void reset_pass_lu_state();

// The memory report with the current workspace sizes.
void pass_lu_memory(const PassLu& p, std::string& errmes);

// The LU file on `envun` decides whether the equations are scaled; a file
// without an SU24 decomposition stops the run.
void lu_file_scaling(std::int32_t envun, bool& scaleq, std::string& errmes);

// The decomposition from the LU file on `envun`. False when the workspace
// was enlarged for it: the pass must be started again. With automatic
// accuracy the file stays open (`luop` stays set).
bool lu_from_file(PassLu& p, std::int32_t envun, std::int32_t kmstsl, bool usoebc, bool& luop,
                  std::string& errmes);

// The decomposition of a redone subinterval's first pass from the PWK file.
void lu_from_pwk(PassLu& p, std::string& errmes);

// A fresh analysis and factorisation, then the PWK file and a new LU file
// when due. False when nothing can be solved (singular matrix or failed
// factorisation; `errmes` then holds the reason when there is one).
bool factorize_matrix(PassLu& p, std::string& errmes);

// The HVLU tuning runs; ends the run.
[[noreturn]] void optimize_factorization(PassLu& p, std::string& errmes);

}  // namespace hv
