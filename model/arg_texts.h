// Argument texts of one component of an array: the element names of the
// component in brackets, as in (agr,eu). `hvatc3i8` builds it from the
// element positions of the component (names from the element-name table,
// with quotes on request, positions shown as numbers where the names are
// not known, or names supplied by the caller); `hvses3` from pairs of set
// number and element number, where element number 0 stands for the whole
// set (shown by the set's name) and a negative one for a free index
// ("%1", "%2", ... in order).
//
// Set tables: `stnm` set names; `stelst` one status letter per set ("k":
// element names known, "e": names arrive with the data); `elad` the
// position in `stel` of each set's first element name, so element p of set
// s is stel(elad(s) + p - 1). Lists are spans whose entry k (1-based) is
// element k-1. The result goes into the field `chr` / `sech` (blank-padded)
// with its used length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Element names of the positions `argposi8` (`narg` of them): one name
// bare, several as "(" names joined by the whole `sep` ")"; "1" for no
// argument. Without `usesetandeltinfo` the positions are written as
// numbers. Names are trimmed, at most 40 characters, and quoted when
// `addquo`; a set with code "e" takes the next of `argeltnamarray` when
// `useargeltnam`.
void hvatc3i8(std::int32_t narg, std::span<const std::int64_t> argposi8, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, std::int32_t mmnst, std::string_view stelst,
              std::span<const std::int64_t> eladi8, std::int64_t mmeli8, std::int32_t lenstringsinstel,
              std::span<const std::string> stel, std::string_view sep, bool addquo, bool useargeltnam,
              std::span<const std::string> argeltnamarray, std::string& chr, std::int32_t& lchar,
              std::string& errmes);

// "(" pieces separated by the first character of `sep` ")": per argument
// the set name (element 0), "%" and a running count (negative element),
// the quoted element name (status "k") or the element number. `actdim` 0
// gives one blank of length 1.
void hvses3(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
            std::span<const std::int32_t> stnarray, std::span<const std::int32_t> elnarray, std::int32_t mmnst,
            std::span<const std::string> stnm, std::string_view stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<const std::string> stel, std::string& sech, std::int32_t& lsech,
            std::string& errmes);

}  // namespace hv
