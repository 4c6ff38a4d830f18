// The LU file: a saved sparse LU decomposition of the left-hand-side
// matrix, so that a later run can solve without factorising again.
// `wkwlu` writes one, `wkrnlu` tells which layout an old one holds and how
// many factor entries, and `wkrlu` reads it back and checks it against the
// current system.
//
// Two layouts: SU24 (the factors of the current analysis and factorisation:
// values `a`, row indices `irn`, KEEP of 6n+2+3nb entries) and the older
// SU12 (values `a`, column indices `icn`, KEEP of 5n entries, both counts in
// `idisp`). Two forms, told by the file's XXWT: "4b", sequential records
// (name records "UVAL", "SU24"/"SU12", "SCAL", count records of 4 blanks
// and one 4-byte value, and blocked record chains), and "ha", a Header
// Array file (UVAL, SU24, IR48, IK48 or SU12, AE28, IC28, IK28, then RSCL
// and CSCL when the equations were scaled). A new file takes the run's
// program write type; its XXWT is written when the file is opened.
//
// An SU24 file read with "all" is checked, after its counts, against the
// system it is to solve: the permutations, the block structure, the
// matrix's column pointers and row indices and every block's factors must
// lie within the arrays, else the run stops with "E-LU file does not fit
// this system".
//
// Arrays are 1-based in the descriptions (entry k is element k-1); every
// capacity travels with its name for the messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// `idisp`: 2 entries (SU24: idisp(2) = LUNZ). `ikeep1` holds 10 mmtend + 7
// entries in the SU24 layout and 5 mmtend in the SU12 layout.
void wkwlu(std::int32_t luunit, bool use48, float u, std::int32_t nendog, std::span<const std::int32_t> idisp,
           std::int32_t dima, std::span<const float> a, std::int32_t dimicn, std::span<const std::int32_t> icn,
           std::int32_t dimirn, std::span<const std::int32_t> irn, std::int32_t mmtend,
           std::span<const std::int32_t> ikeep1, bool scaleq, std::int32_t dscal, std::span<const float> rscal,
           std::span<const float> cscal, std::string& errmes);

void wkrnlu(std::int32_t oldnvu, bool& use48, std::int32_t& lunz, std::string& errmes);

// `action` "all" or "pivot" (SU12 only). SU12: `a` and `icn` must hold the
// factors before position `lhscst` (capacity `llicn` named `name1`). SU24:
// `a` and `irn` of capacity `mmnz48` (`dnam48`); `ikeep1` of `dkeep1`
// (`dnamkp`); the scaling factors of `mmtend` (`name2`), untouched when the
// file holds none. `lhsnz`: the current number of left-hand-side entries, negative when
// no matrix was formed (the count is then not checked).
void wkrlu(std::int32_t oldnvu, std::string_view action, std::int32_t nendog, std::span<std::int32_t> idisp,
           std::int32_t llicn, std::string_view name1, std::span<float> a, std::span<std::int32_t> icn,
           std::int32_t dkeep1, std::string_view dnamkp, std::span<std::int32_t> ikeep1, bool& use48,
           std::int32_t mmnz48, std::string_view dnam48, std::span<std::int32_t> irn, bool& scaleq,
           std::int32_t mmtend, std::string_view name2, std::span<float> rscal, std::span<float> cscal,
           std::int32_t lhscst, std::int32_t lhsnz, std::string& errmes);

// Whether an SU24 decomposition of order n with `lunz` stored entries (a,
// irn and KEEP as read) can be used by the solve without any index leaving
// its array: the checks `wkrlu` makes before use.
bool su24_factors_fit(std::int32_t n, std::int32_t lunz, std::span<const std::int32_t> irn,
                      std::span<const std::int32_t> keep);

}  // namespace hv
