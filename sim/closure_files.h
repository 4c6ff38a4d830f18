// Reading a whole closure back from an earlier file: `rden4` from an
// Environment file (model, variables, "OREX" and "ORND" lists), `rdensl`
// from a Header Array Solution file, keeping the part that covers the
// variables of the condensed system ("c" in "VCS0"; backsolved "b"
// variables must carry no exogenous components) and deriving the
// endogenous list as the complement of "OREX".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Exogenous and endogenous lists: counts (room for the variables), totals
// and entries (room for mmlist, reported as `name3`).
void rden4(std::int32_t unit, std::string& model, std::int32_t& versn, std::string& modid, std::int32_t mmnvar,
           std::string_view name1, std::int32_t& nvar, std::span<std::string> vnam, std::span<std::int32_t> ncomp,
           std::int32_t& maxncomp, std::span<std::int32_t> excmp, std::span<std::int32_t> endcmp,
           std::int32_t mmlist, std::string_view name3, std::int32_t& texlst, std::span<std::int32_t> exlst,
           std::int32_t& tndlst, std::span<std::int32_t> endlst, bool echmod, std::string& errmes);

// `numcvcfile` is the number of condensed-system variables on the file;
// unless `justnumcvcfile`, also the model identification and, for those
// variables, names (`cvcnamfile`, each cut or padded to its own length),
// sizes and the two lists. `cmplst` is work room of `mmcomp` entries.
void rdensl(std::int32_t rdunit, bool justnumcvcfile, std::int32_t& numcvcfile, std::int32_t rqnumcvcfile,
            std::int32_t mmcomp, std::span<std::int32_t> cmplst, std::string& model, std::int32_t& versn,
            std::string& modid, std::span<std::string> cvcnamfile, std::span<std::int32_t> cvcncpfile,
            std::span<std::int32_t> excmp, std::span<std::int32_t> endcmp, std::int32_t mmlist,
            std::string_view name3, std::int32_t& texlst, std::span<std::int32_t> exlst, std::int32_t& tndlst,
            std::span<std::int32_t> endlst, bool echmod, std::string& errmes);

}  // namespace hv
