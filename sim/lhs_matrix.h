// The left-hand-side matrix of a simulation step, cut in place out of the
// full equation matrix read from the Equations file (one column per
// variable component, compressed-column form): `wkflhm` keeps the columns
// of the endogenous components, in variable and component order, gives
// every entry its column number (`wkcolp`) and checks the result for
// empty and all-zero rows and columns (`eqrcz2`), stopping when a row or
// column has no entries or the system is not square. `cntpos` gives the
// positions of one variable's listed components (the closure's lists of
// partly endogenous variables follow each other, `nlistu` the cursor).
//
// `eqrcz2` lists the rows and columns of a matrix of triplets ("eqs" the
// whole system of an Equations file, "lhs" a left-hand-side matrix) that
// have no entries or only zero ones, by name when the set, element and
// equation tables are available, else as compact number ranges; it only
// reports, returning four flags.
//
// Arrays are 1-based by position: position k is element k-1 of the span.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The tables that name rows and columns in the messages: variables (names,
// argument counts and sets), sets and elements, equation blocks.
struct LhsNames {
  std::span<const std::string> vnam;
  bool vcarav = false;
  std::int32_t mmnvr2 = 0;
  std::span<const std::int32_t> vcnind;
  std::int32_t dvcstn = 0;
  std::span<const std::int32_t> vcstn;
  bool stav = false;
  std::int32_t mmnst = 0, numst = 0;
  std::span<const std::int32_t> ssz;
  std::string_view stelst;
  std::span<const std::int32_t> elad;
  bool stelav = false;
  std::int32_t mmel = 0;
  std::span<const std::string> stel;
  bool eqav = false;
  std::int32_t mmneq = 0, numeq = 0;
  std::span<const std::string> eqnam;
  std::span<const std::int32_t> eqnind;
  std::span<const char> eqstat;
  bool useqst = false;
  std::int32_t deqstn = 0;
  std::span<const std::int32_t> eqstn;
};

void cntpos(std::int32_t lenvar, std::int32_t numcom, std::int32_t mmlist, std::int32_t totinl,
            std::span<const std::int32_t> list, std::int32_t& nlistu, std::span<std::int32_t> positi,
            std::string& errmes);

void wkcolp(std::string_view caller, std::int32_t& nz, std::int32_t entries, std::int32_t nendco, std::int32_t nequat,
            std::int32_t nvar, std::int32_t mmtvec, std::span<const std::int32_t> vectle, std::int32_t dcolp,
            std::span<const std::int32_t> colptr, std::int32_t llicn, std::span<std::int32_t> icn,
            std::string& errmes);

// `caller` "mg" or "wk". Out: `a`, `irn`, `icn`, `colptr` of the
// left-hand side and `nz`. `isup17` with `nz` < `mmnzpr` prints the arrays;
// `isup26` allows a system that is not square.
void wkflhm(std::string_view caller, std::int32_t nvar, std::int32_t mmtvec, std::span<const std::int32_t> vectle,
            const LhsNames& names, std::int32_t nequat, std::span<const std::int32_t> orendc, std::int32_t mmaxli,
            std::int32_t torndl, std::span<const std::int32_t> orendl, std::int32_t llicn, std::span<float> a,
            std::span<std::int32_t> icn, std::int32_t llirn, std::span<std::int32_t> irn, std::int32_t dcolp,
            std::span<std::int32_t> colptr, bool isup17, std::int32_t mmnzpr, bool isup26, std::int32_t& nz,
            std::int32_t mmaxle, std::span<std::int32_t> positions, std::int32_t drowp,
            std::span<std::int32_t> rowptr, std::string& errmes);

struct EmptyFlags {
  bool rowne = false, rowaez = false, colne = false, colaez = false;
};

// `ncomp`, `endcmp`, `endlst` name a left-hand-side column by its
// variable component; `mmnvar` is the variable capacity.
void eqrcz2(std::int32_t totrow, std::int32_t totcol, std::string_view type, std::int32_t llicn, std::int32_t llirn,
            std::int32_t eqnz, std::span<const float> eqcoef, std::span<const std::int32_t> eqrow,
            std::span<const std::int32_t> eqcol, std::int32_t mmnvar, std::int32_t nvar,
            std::span<const std::int32_t> ncomp, std::span<const std::int32_t> endcmp, std::int32_t mmlist,
            std::span<const std::int32_t> endlst, const LhsNames& names, std::int32_t dmrwpt,
            std::span<std::int32_t> rowptr, std::int32_t dmclpt, std::span<std::int32_t> colptr, EmptyFlags& flags,
            std::string& errmes);

}  // namespace hv
