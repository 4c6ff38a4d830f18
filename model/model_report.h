// The equations matrix of a model with equations and the model report
// (`mgapr2`). Once the sets are built it sets the argument extents and
// strides of the variables (`VCDIM`, `VCMULT`), counts the rows (the
// equation blocks kept in the condensed system) and columns (the condensed
// variables) of the equations matrix, and, for a run that simulates, the
// components of its variables; a count beyond what 4-byte integers index
// stops the run after its explanation. Then it prints the model report:
// variables and equations before and after condensation, with those
// backsolved for, substituted out and omitted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Rows and columns of the equations matrix and the largest condensed or
// backsolved variable (at least 1), in 4-byte and double form.
struct EquationMatrixSizes {
  std::int32_t xmnrow = 0, xmncol = 0, xmcomp = 0;
  double xmnrowdouble = 0.0, xmncoldouble = 0.0, xmcompdouble = 0.0;
};

// Without `doeq` every size is 0 and nothing is printed. `caller` is not
// read.
void mgapr2(std::string_view caller, bool doeq, bool pgdsim, EquationMatrixSizes& sizes, std::string& errmes);

}  // namespace hv
