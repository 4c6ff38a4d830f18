// Shape of the condensed system and the start values of a simulation.
// `mgobsz` gives the number of components of each variable or equation
// block (the product of its argument sets' sizes; 0 when excluded),
// `mgrcbf` the columns (rows) before each "c" variable (equation) and the
// totals, and `mgpreq` does both and checks the totals against MMNROW and
// MMNCOL. `mgcvc` lists the condensed ("c") or condensed-and-backsolved
// ("c" or "b") variables with their component counts, `mglevc` marks which
// of the latter are levels variables, `mgetsp` loads the start values of the
// variables from an end-of-step solution, and `mglssw` finds the last
// statement of a pass that writes a new file.
//
// Arrays are 1-based by entry: entry k of a table is element k-1 of its
// span. Every failure stops the run with the routine's upper-case name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// `obstn` holds the argument sets of all objects, one object after
// another; `obinch`(i) "y" (included) or "n".
void mgobsz(std::int32_t mmnob, std::int32_t numob, std::span<const std::int32_t> obnind, std::int32_t dobstn,
            std::span<const std::int32_t> obstn, std::span<const char> obinch, std::int32_t mmnst,
            std::span<const std::int32_t> stsz, std::span<std::int32_t> obsz, std::string& errmes);

void mgrcbf(std::int32_t numvc, std::span<const std::int32_t> ncp, std::span<const char> vcstat, std::int32_t numeq,
            std::span<const std::int32_t> neq, std::span<const char> eqstat, std::span<std::int32_t> colbf,
            std::span<std::int32_t> rowbf, std::int32_t& totcol, std::int32_t& totrow, std::string& errmes);

// `vcpgch`/`eqpgch` say whether each block is included ("y"/"n").
void mgpreq(std::int32_t numvc, std::span<const std::int32_t> vcnind, std::span<const char> vcpgch,
            std::span<std::int32_t> ncp, std::span<const char> vcstat, std::int32_t dvcstn,
            std::span<const std::int32_t> vcstn, std::int32_t numeq, std::span<const std::int32_t> eqnind,
            std::span<const char> eqpgch, std::span<std::int32_t> neq, std::span<const char> eqstat,
            std::int32_t deqstn, std::span<const std::int32_t> eqstn, std::int32_t mmnst,
            std::span<const std::int32_t> ssz, std::int32_t mmncol, std::int32_t mmnrow, std::span<std::int32_t> colbf,
            std::int32_t& totcol, std::span<std::int32_t> rowbf, std::int32_t& totrow, std::string& errmes);

// Action "c" or "b"; `numcvc` is the expected count. Names are cut or
// blank-filled to the length each entry of `cvcnam` has.
void mgcvc(std::string_view action, std::int32_t numvc, std::span<const std::string> vcnam,
           std::span<const std::int32_t> ncp, std::span<const char> vcstat, std::int32_t numcvc,
           std::span<std::string> cvcnam, std::span<std::int32_t> cvcncp, std::string& errmes);

// `vclev`(i) nonzero: variable i is a levels variable.
void mglevc(std::int32_t mmnvc, std::int32_t numvc, std::span<const char> vcstat, std::span<const std::int32_t> ncp,
            std::span<const std::int32_t> vclev, std::int32_t mmnbvc, std::int32_t numbvc,
            std::span<char> vclvc1, std::int32_t& tlval, std::string& errmes);

// Sizes come from the model tables (`mgcvsiz`). In a generated model
// program the values go into the variables' own arrays, otherwise into
// `simres`.
void mgetsp(std::int32_t mmnvc, std::int32_t numvc, std::span<const char> vcstat,
            std::span<const std::int32_t> vcwkst, std::int32_t mbncol, std::span<const float> endsol,
            std::int32_t dsmres, std::span<float> simres, std::string& errmes);

// `flfm`(f) is the form letter of file f. `shactp` (2 characters) "wr", "1"
// or "eu"; `noxssw` 0 when a qualifying
// statement lies after the first `numigo`.
void mglssw(std::int32_t mmnig, std::int32_t numig, std::span<const std::string> igtp,
            std::span<const char> igvodurar, std::int32_t numigo, std::int32_t mmnwr,
            std::span<const std::int32_t> wrfln, bool dowr, std::int32_t mmnfl, std::span<const std::string> fltyp,
            std::span<const char> flfm, bool isfnlv, std::string& shactp, std::int32_t& shacno,
            std::int32_t& noxssw, std::string& errmes);

}  // namespace hv
