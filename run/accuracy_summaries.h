// The accuracy summaries of a simulation (`hvwiacs`): the text lines that
// say how accurate the variables' results and the updated data are, kept
// for the run and written to a result file as the headers "ACSV" and
// "ACSD". Only a simulating run reaches them; until the simulation writes
// them they stop as an internal error naming themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `action`: "i" clear the summaries, "w" write them to the file on
// `writeun`, "rw" copy them from the file on `readun` to it.
void hvwiacs(std::string_view action, std::int32_t writeun, std::int32_t readun, std::string& errmes);

}  // namespace hv
