// The statement pass of the model trevo12 (`m00001`) and its two formula
// routines. `m00001` carries out the model's statements in the order of
// the model file: the SET statements of sets 1 to 5, the two SUBSET
// statements, the SET statements of the product sets 6 and 7, the four
// projection mappings, the READ of FLOW, the two FORMULAs for IRIO4D
// (each bracketed by the allocation routines of its statement group, the
// second after the range checks of the mappings it uses and the check of
// its left-hand side), the WRITE of IRIO4D and, once a pass when due, the
// range checks of initial values.
//   - `s00001`: IRIO4D = 0 everywhere (statement 19, model-file line 20);
//   - `s00002`: IRIO4D(m2(i), m1(i), m4(j), m3(j)) = FLOW(i, j)
//     (statement 20, line 22).
// A formula whose do-flag is "n" computes nothing but still sets the
// arithmetic-error context and tests the arithmetic-problem status.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "run/trevo12_module.h"

namespace hv::trevo12 {

// The run's state that the statement pass reads or changes.
struct StatementPassArgs {
  std::int32_t ksinta = 1, kmstsl = 1, kstepa = 1;
  bool* ovok = nullptr;       // range flag: cleared by a failed range check
  bool* inivok = nullptr;     // initial values range-tested in this pass
  bool* contsi = nullptr;     // continue the subinterval
  bool autacc = false;
  double silen = 1.0;
  float minsil = 0.0f;
  char minsfl = 's', udrtst = 'b', inrtst = 'y';
  std::int32_t axtun = 0;
  bool sertab = true;
  bool fstpas = false;
};

void m00001(const StatementPassArgs& a, std::string& errmes);

// What every formula routine is handed besides its coefficients.
struct FormulaEnv {
  bool echo1 = false;
  std::span<const std::int32_t> ssz;  // set sizes, set s at place s - 1
  std::int32_t axtun = 0;
};

void s00001(const FormulaEnv& env, char doig, CoefArray<float, 4>& irio4d, std::string& errmes);
void s00002(const FormulaEnv& env, char doig, CoefArray<float, 4>& irio4d, const CoefArray<float, 2>& flow,
            const CoefArray<std::int32_t, 1>& m1, const CoefArray<std::int32_t, 1>& m2,
            const CoefArray<std::int32_t, 1>& m3, const CoefArray<std::int32_t, 1>& m4, std::string& errmes);

}  // namespace hv::trevo12
