// Choosing whole variables or some components of them by questions:
// `chfew` asks for one or a few variable names and chooses all their
// candidate components, `chsome` goes through the candidate variables and
// asks for each whether all, some or none are meant, `chgcn` asks how many
// and which components of one variable.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sim/cai1v2.h"
#include "sim/chasl.h"
#include "sim/chsvs.h"

namespace hv {

// The components of `vname` to set `desc`: a count from 1 to `ncomp0` into
// `ncmp`, then that many numbers into the room. `doneok` false when the
// numbers were refused.
void chgcn(std::string_view vname, std::int32_t ncomp0, std::string_view desc, const ComponentRoom& room,
           std::int32_t llinew, std::int32_t& ncmp, bool& doneok, std::string& errmes);

// `numcho` variables (0: ask how many); candidates and choices as in `cl`
// (its bsdesc and ssdesc the two designations).
void chfew(const ChoiceLists& cl, std::int32_t numcho, ChoiceOrder& order, std::int32_t llinew, bool& doneok,
           std::string& errmes);

// Variable by variable; `orignu`, `totino`, `origli` (capacity `mmlist`)
// the old selection listed on "w".
void chsome(const ChoiceLists& cl, std::int32_t mmlist, std::int32_t totino, std::span<const std::int32_t> origli,
            std::int32_t llinew, const ComponentRoom& room, bool& doneok, std::string& errmes);

}  // namespace hv
