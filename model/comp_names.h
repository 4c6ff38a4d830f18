// Component numbers of arrays turned back into what a reader understands.
// Components are numbered from 1 in column-major order (the first
// argument's position runs fastest): for sizes s1 .. sn, component c has
// positions p1 .. pn with c - 1 = (p1 - 1) + (p2 - 1) s1 + ... +
// (pn - 1) s1 ... s(n-1). At most 7 arguments.
//
// `hvcnta` gives the positions of a component (8-byte arithmetic, so arrays
// beyond 2^31 components are inverted exactly); `hvcta2` names a component
// of a variable, as in x("agr","eu"); `eqdvlh` names the column of the
// equation system that a variable's endogenous component stands for, or,
// without the set and element tables, writes Variable "x", component
// number 4.
//
// Variable tables as the caller holds them: `vcnam` names, `vcnind`
// argument counts, `vcstn` the argument sets of all variables one variable
// after another, `ssz` set sizes; `stelst`, `elad`, `stel` as for the
// argument texts (har/arg_texts.h). Spans are 1-based by entry (entry k is
// element k-1). Texts go into `chr` (cut or blank-padded) with their length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Positions arg(1 .. narg) of component `cmpno` of an array with argument
// sizes setsz(1 .. narg); `dim` is the declared length and is not used.
// Nothing is written for `narg` 0 or less.
void hvcnta(std::int64_t cmpno, std::int32_t narg, std::int32_t dim, std::span<const std::int32_t> setsz,
            std::span<std::int32_t> arg, std::string& errmes);

// The variable's name followed by the element names of component `cmpno`:
// the name alone for a scalar, x(agr) for one argument, x(agr,eu) for more.
void hvcta2(std::int32_t vcno, std::int64_t cmpno, std::int32_t mmnvc, std::int32_t numvc,
            std::span<const std::string> vcnam, std::span<const std::int32_t> vcnind, std::int32_t dvcstn,
            std::span<const std::int32_t> vcstn, std::int32_t mmnst, std::string_view stelst,
            std::span<const std::int32_t> ssz, std::span<const std::int32_t> elad, std::int32_t mmel,
            std::span<const std::string> stel, std::string_view sep, bool addquo, std::string& chr,
            std::int32_t& lchar, std::string& errmes);

// Column `colno` of the equation system: the endogenous components of the
// variables in order; `endcmp`(v) of the `ncomp`(v) components of variable
// v are endogenous, and `endlst` lists the component numbers of the
// endogenous components of the partly endogenous variables, in column
// order. `vcarav`, `stav`, `stelav` tell whether the argument, set and
// element tables are available.
void eqdvlh(std::int32_t colno, std::int32_t mmnvar, std::int32_t nvar, std::span<const std::string> vnam,
            std::span<const std::int32_t> ncomp, std::span<const std::int32_t> endcmp, std::int32_t mmlist,
            std::span<const std::int32_t> endlst, bool vcarav, std::span<const std::int32_t> vcnind,
            std::int32_t dvcstn, std::span<const std::int32_t> vcstn, bool stav, std::int32_t mmnst,
            std::int32_t numst, std::span<const std::int32_t> ssz, std::string_view stelst,
            std::span<const std::int32_t> elad, bool stelav, std::int32_t mmel, std::span<const std::string> stel,
            std::string& chr, std::int32_t& lchar, std::string& errmes);

}  // namespace hv
