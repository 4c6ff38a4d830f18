// Coefficients held only while needed, for a run without equations or
// variables (a data job) in low-memory mode (`datamaniplowmem`) or
// minimum-memory mode (`datamanipminmem`), both in model/mgbas1.h:
// `mgchmembefig` allocates what a statement group needs before it runs,
// `mgchmemaftig` releases after a DISPLAY, FORMULA, SET or WRITE group what
// no later group needs (range-testing it first, and writing it to the CVL
// file when one is written: integers of more than two arguments as reals), and in minimum-memory mode parks every
// coefficient of the group's list on its scratch file. Also the allocation
// of all ordinary coefficients at once (`mgalanpc`, `mgalanpcv2`), the
// release of all (`mgdaac`) and the sizing of the interpreter's work stacks
// to the largest set (`mgchmmtog`). After any change the memory totals are
// brought up to date (`mgcsmem`, model/array_sizes.h).
//
// In minimum-memory mode nothing is released without its values on its
// scratch file, and a coefficient allocated again gets back the values
// this run parked for it; a scratch file of an earlier run is never read.
// A group that no allocation precedes (a WRITE or DISPLAY) gets a parked
// coefficient back when its values are handed out (`bring_back_parked`,
// called by `mgctp`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

struct CoefAlloc {
  // The run writes the CVL file (coefficient values) on `mgslc1().slcun`.
  bool wrcvl = false;
  // Per coefficient: its values are on its scratch file, written this run.
  std::vector<bool> parked;
};
CoefAlloc& coef_alloc();

void mgchmembefig(std::int32_t thisigno, std::string& errmes);
void mgchmemaftig(std::int32_t thisigno, std::string& errmes);
void mgalanpc(std::string& errmes);
void mgalanpcv2(bool doalloc, bool doinit, std::string& errmes);
void mgdaac(std::string& errmes);
void mgchmmtog(std::string& errmes);

// In minimum-memory mode: coefficient csno, not allocated and parked by
// this run, is allocated again with its values from its scratch file and
// the memory totals are brought up to date. False when it was not parked
// (or the mode is off, or it is allocated).
bool bring_back_parked(std::int32_t csno, std::string& errmes);

// Test aid: the record as at the start of the process.
void reset_coef_alloc();

}  // namespace hv
