// Counts and switches of the interpreter's and the simulation engine's
// stores that the Auxiliary Statement head gives: the condensed and
// backsolved variables and the evaluation-store sizes (`dxinc1`), the
// entries of the index-name table (`dxinc5`) and the complementarities
// (`dxcomp`). Data only; one record per module.
#pragma once

#include <cstdint>

namespace hv {

struct Dxinc1 {
  std::int32_t numcvc = 0, numbvc = 0;
  bool pgdsim = false;  // the program can simulate
  std::int32_t mxdxrs = 0, mxdxis = 0, mxdxlg = 0, mxdxop = 0, mxdxin = 0, mxdxrc = 0, mxdxic = 0, mxdxns = 0;
};
Dxinc1& dxinc1();

struct Dxinc5 {
  std::int32_t numin = 0;  // entries of the index-name table
};
Dxinc5& dxinc5();

struct Dxcomp {
  std::int32_t mmncp = 0;
  std::int32_t numcp = 0;
};
Dxcomp& dxcomp();

// Test aid: every record as at the start of the process.
void reset_engine_counts();

}  // namespace hv
