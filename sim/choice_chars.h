// The choice-character list, the second shape of a component selection: one
// character per component of all variables in the model's order, a
// component being chosen when its character is the caller's choice letter.
// `ssltc` and `ssltc2` write a selection into such a list; `ssctl` reads
// one back into a selection whose counts are already known.
//
// The list occupies chlst(schlst .. schlst + ncol - 1) of a character array
// of `dchlst` positions (spans indexed from 0 for 1-based positions).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// `ssltc2` with justspecial 0.
void ssltc(char ch1, char ch2, std::span<const std::int32_t> scomp, std::span<const std::int32_t> list,
           std::span<const std::int32_t> ncomp, std::int32_t ncol, std::int32_t nvar, std::int32_t mmlist,
           std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst, std::string& errmes);

// Chosen components get `ch1`; unless `justspecial` is 1 all others of the
// list get `ch2` first.
void ssltc2(std::int32_t justspecial, char ch1, char ch2, std::span<const std::int32_t> scomp,
            std::span<const std::int32_t> list, std::span<const std::int32_t> ncomp, std::int32_t ncol,
            std::int32_t nvar, std::int32_t mmlist, std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst,
            std::string& errmes);

// Reads the list back: component numbers of the partly chosen variables go
// to slist from position slskip+1 (capacity `dslist`, reported as `dslnam`),
// `tslist` their number; each variable's count must equal
// scomp(scskip + i), else "E-Count mismatch".
void ssctl(char ch1, std::int32_t dchlst, std::int32_t schlst, std::span<const char> chlst, std::int32_t nvar,
           std::span<const std::int32_t> ncomp, std::int32_t dscomp, std::int32_t scskip,
           std::span<const std::int32_t> scomp, std::int32_t dslist, std::string_view dslnam, std::int32_t slskip,
           std::span<std::int32_t> slist, std::int32_t& tslist, std::string& errmes);

}  // namespace hv
