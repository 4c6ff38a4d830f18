// The name of one component of a coefficient or variable as messages and
// listings show it (`mgcvac`): the object's name followed by its arguments,
// as in X("agr","eu"), X(3) for an argument whose set has no element names
// yet, or X alone for a scalar; or, for component number 0, the argument
// sets, as in X(COM,REG).
//
// Kinds: "cs" a coefficient, "va" a variable, "vb" a backsolved variable,
// "vc" a condensed variable. The component is given either by its argument
// positions (`argno`, 7 entries, only the object's own ones read) or, with
// `usecmpno`, by its 1-based component number (first argument fastest).
// The text goes into `chstr` (cut or blank-padded) with its length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void mgcvac(std::string_view csvctp, std::int32_t csvcno, bool usecmpno, std::int64_t cmpno,
            std::span<const std::int32_t> argno, std::string_view sep, bool addquo, std::string& chstr,
            std::int32_t& lchstr, std::string& errmes);

}  // namespace hv
