// Test support: a fixture model's auxiliary files opened as the main
// program opens them, the head of the Set-up file read and the model
// tables made at the set-up sizes (room for 50 extra statements), ready for
// the Table file's reads.
#pragma once

#include <cstdint>
#include <string>

#include "model/axs_head.h"

namespace hv::modeltables {

// The pair `base` (folder and model name) opened and the tables made; the
// occurrence tables at their counts when `occurrences` (else one entry
// each). Fills `head`; returns the unit of the Table file.
std::int32_t open_and_allocate(const std::string& base, bool occurrences, AxsHead& head, std::string& e);

}  // namespace hv::modeltables
