// The WRITE and DISPLAY statements of the Command file, checked and stored
// for the replay (`mgpe3t`): the statement's tables, its statement group
// behind the groups of the sets and subsets its arguments made, and the
// EXS records of all of them in group order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cmf/hvcm.h"

namespace hv {

// `caller` "dx" or "mg"; `kind` "wr" or "ds". Statement group NUMIG is the
// statement's own. `exsuse` is set when the statement has been stored.
void mgpe3t(std::string_view caller, std::string_view kind, std::int32_t exsun, bool& exsuse, Hvcm& cm,
            std::int32_t cmdnum, std::int32_t cmchen, bool extras, std::string& errmes);

}  // namespace hv
