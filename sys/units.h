// Unit registry: the 1024 units 51 to 1074 of the file layer, handed out
// ("new") and taken back ("end"), each with a six-character description, a
// record width, a temporary-copy mark and a Header Array flag. The slots live
// in the run-wide record (`hvbas1()`, core/state.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

inline constexpr std::int32_t kFirstRegistryUnit = 51;
inline constexpr std::int32_t kLastRegistryUnit = 1074;

// Actions (trailing blanks ignored, case-sensitive): "begin", "new", "end",
// "width", "w<n>", "desc", "tempcopy", "nottempc", "tempc?". `lunit` and
// `undesc` are in or out by action; `undesc` is a text field whose size is
// its length. `errmes` is written only when "tempc?" meets a bad mark.
void hvuni2(std::string_view action, std::int32_t& lunit, std::string& undesc, std::string& errmes);

// hvuni2 with a blank description; refuses "desc", "tempcopy", "nottempc"
// and "tempc?" with "E-Unexpected ACTION:" + action.
void hvunit(std::string_view action, std::int32_t& lunit, std::string& errmes);

// Slot (0-based) of a registry unit, or -1 when the number is not one of
// 51 to 1074.
int registry_slot(std::int32_t unit);

}  // namespace hv
