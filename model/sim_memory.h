// The memory a simulation needs (`mgapr3`): the elements of the
// coefficients needed during the simulation, of the updated coefficients
// and of the simulation results, shown with debug switch 97 and written to
// the report file; then the start of each simulation variable in the work
// arrays (`VCWKST`) and of each updated coefficient in the work file of
// updated values (`DWKPOS`, in records), with the element counts the
// engine's arrays are sized by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

struct SimMemorySizes {
  std::int64_t ucmem = 0;            // elements of the updated coefficients
  std::int64_t smres = 0;            // elements of the simulation results
  std::int32_t cbcomp = 0;           // elements of the condensed and backsolved variables
  std::int32_t rowsplusb = 0;        // rows plus the backsolved elements
  std::int64_t largestuc = 0;        // the largest updated coefficient
};

// caller: "mg" a generated model program, "dx" the interpreter. Every
// result is 0 unless `simulates`; `ucshm`: updated coefficients share
// memory (refused); `xmnrow`: the rows of the equations matrix.
void mgapr3(std::string_view caller, bool didpre, bool runtcs, bool simulates, bool ucshm, std::int32_t xmnrow,
            SimMemorySizes& sizes, std::string& errmes);

}  // namespace hv
