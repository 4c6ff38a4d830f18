// The "debug options = ... ;" statement (`cmdbop`): switches on the listed
// debug options (1 to mmdebg); it never clears one. Only one such statement
// is allowed.
#pragma once

#include <string>

#include "cmf/hvcm.h"
#include "core/state.h"

namespace hv {

void cmdbop(Hvcm& cm, Mgdebg& debug, std::string& errmes);

}  // namespace hv
