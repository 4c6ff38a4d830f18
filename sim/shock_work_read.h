// Closure and shock information read back from the shock work file
// (`mgresl`): the exogenous, endogenous and shocked component lists
// ("OREX", "ORND", "SHCK") into the engine tables, the shock values
// ("SHOC") and the pivot threshold of the sparse LU ("UVAL").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// The threshold last read by the run's form of `mgresl`.
struct ShockWorkRead {
  float usu12 = 0.0f;
};
ShockWorkRead& shock_work_read();

void mgresl(std::int32_t swkun, float& usu12, std::string& errmes);

// The run's form: the threshold goes to `shock_work_read`.
void mgresl(std::int32_t swkun, std::string& errmes);

}  // namespace hv
