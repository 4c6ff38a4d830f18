// Stores of the simulation's accuracy checks that the model tables do not
// hold yet: the endogenous component counts of the condensed variables
// (`endcmp` of `dxinc1`; `numcvc` and `cvctp` are in model/engine_counts.h),
// the largest magnitude of each endogenous component during the last
// refined solve (`itrefaccwarnvalues` of `dxinc5`), and the largest
// residual ratio of each accuracy band over the whole simulation
// (`maxresidrat1wholesim` .. `maxresidrat3wholesim` and
// `maxresidratwholesim` of `mgbas1`, 0 at the start of the run).
#pragma once

#include <cstdint>
#include <vector>

namespace hv {

struct SimAccuracyStores {
  std::vector<std::int32_t> endcmp;           // per condensed variable
  std::vector<float> itrefaccwarnvalues;      // per endogenous component
  float maxresidrat1wholesim = 0.0f, maxresidrat2wholesim = 0.0f, maxresidrat3wholesim = 0.0f,
        maxresidratwholesim = 0.0f;
};
SimAccuracyStores& sim_accuracy_stores();

}  // namespace hv
