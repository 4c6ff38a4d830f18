// The items of an "a <list>" or "s <list>" command of the lists dialogue
// (`chasl`): whole variables, every variable over given sets "(REG,COM)",
// a variable with its argument list "x(COM,r1)", or (for "s") a variable
// whose component count and numbers are then asked for. Every variable is
// handed to `chai1v`, which marks and counts its components.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cmf/cmchss.h"
#include "sim/cai1v2.h"
#include "sim/chsvs.h"

namespace hv {

// The room for typed component numbers: comps(skcomp+1 .. mmcomp), the
// capacity reported as `dname`.
struct ComponentRoom {
  std::int32_t mmcomp = 0;
  std::string_view dname;
  std::int32_t skcomp = 0;
  std::span<std::int32_t> comps;
};

// `line` from `startp` (1-based, after the command letter `which`); the
// argument tables of `model` (vectle and names as in `cl`); `arg` holds
// `mmarg` set numbers (at most 15).
void chasl(const ChoiceLists& cl, std::string_view line, std::int32_t startp, char which, char newval, char tmpval,
           const ComponentRoom& room, bool chkbig, char bigval, std::int32_t llinew, const ChoiceModel& model,
           std::int32_t mmarg, std::span<std::int32_t> arg, ChoiceOrder& order, std::string& errmes);

// Appends `vnum` to the order record unless it is there already; stops
// with "E-DVORD is too small" beyond its room.
void record_choice_order(const char* caller, std::int32_t vnum, ChoiceOrder& order, std::string& errmes);

}  // namespace hv
