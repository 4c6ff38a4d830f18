// The count of the Command file's subtotal statements (`mgcsbt`).
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// Counts the statements not yet taken whose first word is "subtotal", only
// when a Command file is used and the run simulates; 0 otherwise.
void mgcsbt(bool iscmdf, bool pgdsim, std::int32_t& nsubto, std::string& errmes);

}  // namespace hv
