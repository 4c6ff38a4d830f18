// The component selection, the one shape in which every choice of
// components (exogenous, shocked, retained, printed, summed) is passed:
// per variable the number of chosen components (0: none, the variable's
// size: all), and for the partly chosen variables their component numbers,
// variable after variable, in one list. Here too the small operations on
// it: `eqptr` copies a selection, `zroptr` empties one, `mcptr` picks the
// one-component (macro) variables of a pool.
//
// Routines take the counts and the list as spans indexed from 0 for the
// 1-based positions of the callers; none keeps anything between calls.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hv {

struct component_selection {
  std::vector<std::int32_t> numcom;  // NUMCOM(1:NVAR)
  std::vector<std::int32_t> list;    // LIST(1:MMLIST)
  std::int32_t totlis = 0;           // entries of `list` in use

  component_selection() = default;
  component_selection(std::int32_t nvar, std::int32_t mmlist)
      : numcom(static_cast<std::size_t>(nvar), 0), list(static_cast<std::size_t>(mmlist), 0) {}
  std::int32_t nvar() const { return static_cast<std::int32_t>(numcom.size()); }
  std::int32_t mmlist() const { return static_cast<std::int32_t>(list.size()); }
};

// newnum(1:nvar) = oldnum, totnew = totold, newlis(1:totold) = oldlis.
void eqptr(std::int32_t nvar, std::span<const std::int32_t> oldnum, std::int32_t mmlist, std::int32_t totold,
           std::span<const std::int32_t> oldlis, std::span<std::int32_t> newnum, std::int32_t& totnew,
           std::span<std::int32_t> newlis, std::string& errmes);

// newcom(1:nvar) = 0, totnew = 0; the list is not touched.
void zroptr(std::int32_t nvar, std::span<std::int32_t> newcom, std::int32_t& totnew, std::string& errmes);

// newnum(i) = 1 where vectle(i) = 1 and oldnum(i) = 1, else 0; `navmac`
// counts them; totnew = 0.
void mcptr(std::int32_t nvar, std::span<const std::int32_t> vectle, std::span<const std::int32_t> oldnum,
           std::span<std::int32_t> newnum, std::int32_t& totnew, std::int32_t& navmac, std::string& errmes);

}  // namespace hv
