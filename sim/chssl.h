// The lists dialogue of the selection menu (`chssl`): a command loop in
// which the user chooses components among the candidates with "a", "s" and
// "m", looks at them with "w" and "c", asks for help with "?" and ends with
// "f" (finish) or "q" (quit). `chwch` lists the components chosen so far,
// `chhlp` the commands or the help of named ones.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cmf/cmchss.h"
#include "sim/chsvs.h"
#include "sim/component_selection.h"

namespace hv {

// Candidates `big` described as `bname`, marked in bset from `stbset`; the
// choice `small` (list room named `dslnam`; its first nvar entries serve
// as offsets and the rest as room for typed numbers while the dialogue
// runs) described as `sname`, marked in sset from `stsset`. `quit` when the
// user gave up; `nchosn` the components chosen.
void chssl(const ChoiceModel& model, const component_selection& big, std::span<char> bset, std::int32_t stbset,
           std::string_view bname, std::string_view sname, bool& quit, std::int32_t& nchosn,
           component_selection& small, std::string_view dslnam, std::span<char> sset, std::int32_t stsset,
           std::int32_t mmline, ChoiceOrder& order, std::string& errmes);

// Lists on `unit` the components whose character in sset (from sksset+1)
// is `setch`, described as `setdes`; `scomp` their counts per variable.
void chwch(std::int32_t unit, std::span<const std::string> vnam, std::span<const std::int32_t> ncomp,
           std::span<const std::int32_t> scomp, std::int32_t sksset, std::span<const char> sset,
           std::string_view setdes, char setch, std::int32_t linwid, std::string& errmes);

// Help on the words of `line` from `startp` (1-based), or the list of
// commands when there is none.
void chhlp(std::string_view line, std::int32_t startp, std::string_view bname, std::string_view sname,
           std::string& errmes);

}  // namespace hv
