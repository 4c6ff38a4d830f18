// Release of one coefficient's array (`mgda1c`) and allocation with the
// allocate and fill choices (`mgal1cv2`), the two callbacks beside
// `mgal1c` (model/model_callbacks.h) that the memory-sharing code needs.
// Until the model's own module provides them these hold the table side
// only: `mgda1c` clears `CSISALLOCATED`, `mgal1cv2` allocates through
// `mgal1c` and otherwise only checks that the coefficient is allocated.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

void mgda1c(std::int32_t csno, std::string& errmes);
void mgal1cv2(bool doalloc, bool doinit, std::int32_t csno, std::string& errmes);

}  // namespace hv
