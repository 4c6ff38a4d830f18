// Argument texts of one component of an array: the element names of the
// component in brackets, as in (agr,eu).
//
// From the element positions of the component: `hvatc3i4` / `hvatc3i8`
// (the general form: names from the element-name table, with quotes on
// request, positions shown as numbers where the names are not known, or
// names supplied by the caller for sets whose names arrive with the data)
// and `hvatc2` (the plain form, without supplied names). One argument is
// shown bare, several as "(" pieces joined by the whole `sep` ")"; no
// argument gives "1".
//
// From pairs of set number and element number: `hvses3` / `hvses3i8` (the
// pairs as arrays) and `hvses2` (up to 7 pairs one by one). Element number
// 0 stands for the whole set (shown by the set's name), a negative one for
// a free index ("%1", "%2", ... in order); names are always quoted; the
// pieces are joined by the first character of `sep` and always bracketed.
//
// From set numbers alone: `hvagst` gives the set names, as in (COM,REG).
//
// Set tables: `stnm` / `stnam` set names; `stelst` one status letter per
// set ("k": element names known, "e": names arrive with the data); `elad`
// the position in `stel` of each set's first element name, so element p of
// set s is stel(elad(s) + p - 1). Lists are spans whose entry k (1-based)
// is element k-1. The result goes into the field `chr` / `sech`
// (blank-padded, its size the field length) with its used length; a text
// that does not fit stops the run and leaves the field as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// ---- from element positions -------------------------------------------------

// Element names of the positions (`narg` of them). Without
// `usesetandeltinfo` the positions are written as numbers. Names are
// trimmed, at most 40 characters, and quoted when `addquo`; a set with
// code "e" takes the next of `argeltnamarray` when `useargeltnam`.
void hvatc3i4(std::int32_t narg, std::span<const std::int32_t> argposi4, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, std::int32_t mmnst, std::string_view stelst,
              std::span<const std::int32_t> eladi4, std::int32_t mmeli4, std::int32_t lenstringsinstel,
              std::span<const std::string> stel, std::string_view sep, bool addquo, bool useargeltnam,
              std::span<const std::string> argeltnamarray, std::string& chr, std::int32_t& lchar,
              std::string& errmes);
void hvatc3i8(std::int32_t narg, std::span<const std::int64_t> argposi8, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, std::int32_t mmnst, std::string_view stelst,
              std::span<const std::int64_t> eladi8, std::int64_t mmeli8, std::int32_t lenstringsinstel,
              std::span<const std::string> stel, std::string_view sep, bool addquo, bool useargeltnam,
              std::span<const std::string> argeltnamarray, std::string& chr, std::int32_t& lchar,
              std::string& errmes);

// The plain form: names for sets with code "k", positions for the others.
// `darg` is the declared length of `arg` and `argset`.
void hvatc2(std::int32_t narg, std::int32_t darg, std::span<const std::int32_t> arg,
            std::span<const std::int32_t> argset, std::int32_t mmnst, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const std::string> stel,
            std::string_view sep, bool addquo, std::string& chr, std::int32_t& lchar, std::string& errmes);

// ---- from set and element pairs ---------------------------------------------

// `actdim` 0 gives one blank of length 1.
void hvses3(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
            std::span<const std::int32_t> stnarray, std::span<const std::int32_t> elnarray, std::int32_t mmnst,
            std::span<const std::string> stnm, std::string_view stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<const std::string> stel, std::string& sech, std::int32_t& lsech,
            std::string& errmes);
void hvses3i8(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
              std::span<const std::int32_t> stnarray, std::span<const std::int64_t> elnarray, std::int32_t mmnst,
              std::span<const std::string> stnm, std::string_view stelst, std::span<const std::int64_t> elad,
              std::int64_t mmel, std::span<const std::string> stel, std::string& sech, std::int32_t& lsech,
              std::string& errmes);

// Pairs (stn1, eln1) ... (stn7, eln7), of which the first `actdim` are
// used; `actdim` 0 gives "(" of length 1, above 7 stops the run.
void hvses2(std::int32_t actdim, std::string_view sep, std::int32_t stn1, std::int32_t stn2, std::int32_t stn3,
            std::int32_t stn4, std::int32_t stn5, std::int32_t stn6, std::int32_t stn7, std::int32_t eln1,
            std::int32_t eln2, std::int32_t eln3, std::int32_t eln4, std::int32_t eln5, std::int32_t eln6,
            std::int32_t eln7, std::int32_t mmnst, std::span<const std::string> stnm, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const std::string> stel,
            std::string& sech, std::int32_t& lsech, std::string& errmes);

// ---- from set numbers ---------------------------------------------------------

// Names of the sets agsetn(start) .. agsetn(start + narg - 1); nothing (length
// 0) for `narg` 0 or less.
void hvagst(std::int32_t narg, std::int32_t dim, std::span<const std::int32_t> agsetn, std::int32_t start,
            std::int32_t mmnst, std::span<const std::string> stnam, std::string_view sep, std::string& chr,
            std::int32_t& lchar, std::string& errmes);

}  // namespace hv
