// The selection menu (`chss`): the user chooses, among the components of
// an old selection (described by `olddes`), those that are to become
// `newdes`: all, the macro variables, one or a few whole variables, some
// components variable by variable, by typed lists, or none, as the letters
// of `globan` ("amn1fsLw") offer. Returns only with a finished selection.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cmf/cmchss.h"
#include "sim/chsvs.h"
#include "sim/component_selection.h"

namespace hv {

// `newsel` needs its counts and list room sized (the room named `name1`);
// `bset` and `sset` hold one character per component; `totalc` the number
// chosen; with `order.remord` the variables in the order they were chosen.
void chss(std::string_view olddes, std::string_view newdes, std::string_view globan, const ChoiceModel& model,
          std::string_view name1, const component_selection& oldsel, component_selection& newsel,
          std::int32_t& totalc, std::int32_t llinew, std::span<char> bset, std::span<char> sset, ChoiceOrder& order,
          std::string& errmes);

}  // namespace hv
