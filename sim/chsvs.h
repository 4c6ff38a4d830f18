// Choosing by argument sets (`chsvs`): every variable with candidates whose
// arguments range over given sets, in the given order, gets all its
// candidate components chosen (through `chai1v`); with no sets given, the
// variables without arguments. Used for an item "(REG,COM)" of a choice and
// for the macro and scalar commands.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sim/cai1v2.h"

namespace hv {

// The order in which variables were chosen, kept when `remord`: vord(1 ..
// nvch), room for `dvord`.
struct ChoiceOrder {
  bool remord = false;
  std::int32_t dvord = 0;
  std::span<std::int32_t> vord;
  std::int32_t nvch = 0;
};

// The candidates are the pool of `cl` (counts `bgcomp`, marks "y"); sets
// arg(1..narg) index stnam; `vars` gives each variable's argument sets.
// `nfound` counts the variables chosen.
void chsvs(const ChoiceLists& cl, std::span<const std::string> stnam, const ArgVarTables& vars, std::int32_t llinew,
           std::int32_t narg, std::span<const std::int32_t> arg, std::int32_t& nfound, ChoiceOrder& order,
           bool chkbig, char newval, std::string& errmes);

}  // namespace hv
