// The count of the subtotal statements of the Command file.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"
#include "core/state.h"

namespace hv {

// `nsubto` := the untaken statements whose first word is "subtotal", counted
// only for a run with a Command file that can simulate (else 0). Statements
// are neither taken nor given back. Debug switch 81 prints the count.
void mgcsbt(bool iscmdf, bool pgdsim, Hvcm& cm, std::int32_t& nsubto, const Mgdebg& debg, std::string& errmes);

}  // namespace hv
