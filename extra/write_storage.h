// The WRITE and DISPLAY statements of the Command file, checked and stored
// for the replay (`mgpe3t`). Not built yet: the routine stops as an
// internal error naming itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cmf/hvcm.h"

namespace hv {

// `caller` "dx"; `kind` "wr" or "ds". Records the actions of the statement
// on the EXS file on `exsun` and sets `exsuse`.
void mgpe3t(std::string_view caller, std::string_view kind, std::int32_t exsun, bool& exsuse, Hvcm& cm,
            std::int32_t cmdnum, std::int32_t cmchen, bool extras, std::string& errmes);

}  // namespace hv
