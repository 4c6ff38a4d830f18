// A master's copy of a servant's LOG file into its own (`mgaslf`), between
// the "&&& SERVANT LOG &&" begin and end lines.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// Nothing when the master keeps no LOG file; a missing servant LOG file
// stops the run.
void mgaslf(std::int32_t k, std::string& errmes);

}  // namespace hv
