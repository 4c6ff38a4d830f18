// Memory estimates made once after the preliminary pass: `mgmem1` for the
// model's coefficients and the engine's simulation arrays, `mgmem2` for the
// arrays whose sizes follow from the model file and its condensation. Each
// adds up a total in bytes by fixed formulas from the sizes its caller
// hands it, keeps the total and its parts in `memory_totals()` (the totals
// of `mgmemwf`; the memory-sharing flags of that module are in
// `run_settings().mgmemwf`, the work-file flags in `engine_work_files()`),
// and writes a report of the figures only under debug switch 96. The total
// memory report of the simulation driver (`mgtmem`) reads the kept totals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Memory totals in bytes, 4-byte reals, kept for the rest of the run.
struct MemoryTotals {
  float tmem1 = 0.0f, tmem2 = 0.0f;
  float coeffmem = 0.0f, updatedcoeffmem = 0.0f, formulasmem = 0.0f;
  float variablesmem = 0.0f, updatemem = 0.0f;
  float lusolvememexcmmnz = 0.0f, backsolvemem = 0.0f, extrapmem = 0.0f;
  float unshareablemgmem1 = 0.0f, submatricesmem = 0.0f;
  float sol1mem = 0.0f, mstsolmem = 0.0f, vnfgamem = 0.0f, dimmvmem = 0.0f;
};
MemoryTotals& memory_totals();
// Test aid: every total 0.
void reset_memory_totals();

// What `mgmem1` is handed. The simulation flag `pgdsim` is read from
// `dxinc1()`; the solution method and the element totals of the real and
// integer coefficients of the pass (`tprcmdouble`, `tpicmdouble` of
// `dxinc4`) travel with the sizes.
struct Mgmem1Sizes {
  bool doshck = false;  // the run has shocks
  bool doeq = false;    // the model has equations
  bool doeqmd = false;  // the equations are held in memory
  bool scaleq = false;  // equations are scaled
  bool autacc = false;  // automatic accuracy
  std::int32_t tlval = 0, xmncol = 0, xmnrow = 0, xmcomp = 0, newterr_dim = 0;
  double xmnrowdouble = 0.0, xmncoldouble = 0.0, xmcompdouble = 0.0;
  std::int32_t tpucm = 0, xsmres = 0, xbncol = 0, xrcow = 0, xmcndr = 0;
  std::int32_t mmsbt = 0, nsint = 0, nmstsl = 0;
  std::string method = std::string(6, ' ');
  double tprcmdouble = 0.0, tpicmdouble = 0.0;
};

// What `mgmem2` is handed: counts of the model's objects and the
// interpreter's stack sizes (`mxdxrc` is not used).
struct Mgmem2Counts {
  bool doeq = false, pgdsim = false;
  std::int32_t tcsmvc = 0, xnumig = 0, xcsrig = 0, xnumst = 0, xnumss = 0, numcs = 0, ncsstn = 0;
  std::int32_t xnumwr = 0, numrd = 0, xnumfl = 0;
  std::int32_t numvc = 0, nvcstn = 0, numeq = 0, neqstn = 0, numcvc = 0, numbvc = 0, xcvcsn = 0, xbvcsn = 0;
  std::int32_t dmmtog = 0, mxdxrs = 0, mxdxis = 0, mxdxlg = 0, mxdxop = 0, mxdxin = 0, mxdxrc = 0, mxdxic = 0;
};

// Both take the caller word "mg" (a model program) or "dx" (the
// interpreter); any other stops the run.
void mgmem1(std::string_view caller, const Mgmem1Sizes& s, std::string& errmes);
void mgmem2(std::string_view caller, const Mgmem2Counts& c, std::string& errmes);

}  // namespace hv
