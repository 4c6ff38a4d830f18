// Choosing a subset of the components of the model's variables from the
// Command-file statements of one kind (`cmchss`): "cumulatively-retained
// endogenous" and "XAC-retained" statements choose among an old selection
// the run already has, a "subtotal" statement the components summed over in
// one subtotal, its items ending with "=", a description and ";". An item is
// a "%" command (all, none, macro, scalar), a bare argument list "(REG)", a
// variable with arguments "x(COM,REG)" or a variable with an optional
// component list "x 1-3 5". Without a statement the default letter decides.
//
// Every statement of the kind is taken, except that only the first
// "subtotal" statement is read in one call.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sim/clcmpa.h"
#include "sim/component_selection.h"

namespace hv {

// The variables (names, levels names, argument sets in `vars`) with their
// sizes, and the set tables for the items with arguments.
struct ChoiceModel {
  std::span<const std::int32_t> vectle;
  ArgVarTables vars;
  ArgSetTables sets;
  bool stvaav = false;  // set and variable-argument information available
  bool ssinav = false;  // subset information available
  bool levok = false;   // levels names may name variables
};

// `deflt` 'a' the old selection, 'n' nothing, 'd' the default selection,
// '?' a statement is required. `bset` and `sset` hold one character per
// component (capacities their sizes); `comps` the work room for component
// numbers (named `dname`). `newsel` needs its counts and list room sized;
// `name1` names the list room. `sbtdes` (a field) receives a subtotal's
// description.
void cmchss(std::string_view olddes, std::string_view newdes, char deflt, const ChoiceModel& model,
            std::string_view name1, const component_selection& oldsel, const component_selection& defsel,
            component_selection& newsel, std::int32_t& totalc, std::int32_t llinew, std::span<char> bset,
            std::span<char> sset, std::string_view dname, std::span<std::int32_t> comps, std::string& sbtdes,
            std::string& errmes);

}  // namespace hv
