// Reading the items of a choice statement that span several words:
// `cmgas` reads a parenthesised list of set (and element) arguments word by
// word until its closing parenthesis; `cmgvcl` reads a variable's name and
// the component numbers that may follow it, up to the first word that is no
// part of the list. Both leave `nextp` at the first word they did not use.
// Faults in the list stop the run after the parser has shown them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "cmf/hvcm.h"
#include "sim/clcmpa.h"

namespace hv {

// The word at `beginp` must hold "("; the list runs from there.
void cmgas(Hvcm& cm, std::int32_t cmdnum, std::int32_t beginp, std::int32_t& nextp, const ArgSetTables& sets,
           bool argeok, std::int32_t mmarg, std::int32_t& narg, std::span<std::int32_t> arg,
           std::span<std::string> arge, std::string& errmes);

// `vnam` receives the name (a field); `which` 'a' for the whole variable,
// 's' for the ncmp components in comps(1..). Levels names `cvclvn` count
// when `levok`.
void cmgvcl(Hvcm& cm, std::int32_t cmdnum, std::int32_t beginp, std::int32_t& nextp, std::string& vnam, char& which,
            std::int32_t nvar, std::span<const std::string> var, std::span<const std::int32_t> vectle, bool levok,
            std::span<const std::string> cvclvn, std::int32_t mmcomp, std::string_view dname,
            std::span<std::int32_t> comps, std::int32_t& ncmp, bool& isinc, std::string& errmes);

}  // namespace hv
