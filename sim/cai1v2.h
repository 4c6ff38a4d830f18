// Applying a choice of components to one variable: `cai1v2` tests the
// named variable and its listed components against its size and the pool
// they may come from, marks them in the choice-character list of the
// selection being built, counts them and tells the user the outcome in one
// of a few fixed sentences; `chai1v` is the short form without levels
// names, element texts or Command-file positions.
//
// Both lists hold one character per component: component j of variable i
// of the pool at bigset(skbset + colbf(i) + j), of the selection at
// subset(sksset + colbf(i) + j) (1-based). A fault in the user's choice is
// reported with the no-change line; in recovery mode the call then returns
// with `doneok` false and nothing changed, otherwise the run stops.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sim/clcmpa.h"

namespace hv {

// The variables and the two choice lists a choice works on.
struct ChoiceLists {
  std::int32_t nvar = 0;
  std::span<const std::int32_t> ncomp;  // components of each variable
  std::span<const std::string> vnam;
  std::span<const std::int32_t> colbf;  // columns before each variable
  std::string_view bsdesc;              // the pool, e.g. "endogenous"
  std::string_view ssdesc;              // the choice, e.g. "summed over"
  std::int32_t dbset = 0, skbset = 0;
  std::span<const char> bigset;
  std::int32_t dsset = 0, sksset = 0;
  std::span<char> subset;
  std::span<const std::int32_t> bgcomp;  // pool components of each variable
  std::span<std::int32_t> sscomp;        // chosen components of each variable
};

// Where a Command-file statement names the variable: the statement and the
// character within it.
struct CmdPosition {
  std::int32_t cmdnum = 0;
  std::int32_t cmdpos = 0;
};

// `which` "a" (all, all pool components with `chkbig`) or "s" (the
// `number` components comps(skcomp+1 ..)). `cvclvn` is searched when
// `levok`; with `sets`/`vars` a refused component is named by its
// elements; with `cmd` the fault points into the Command file.
void cai1v2(const ChoiceLists& cl, std::string_view vname, char which, char newval, char tmpval, std::int32_t& vnum,
            std::int32_t mmcomp, std::int32_t skcomp, std::int32_t number, std::span<const std::int32_t> comps,
            bool chkbig, char bigval, std::int32_t llinew, std::int32_t& nadd, std::int32_t& notnew, bool levok,
            std::span<const std::string> cvclvn, const ArgSetTables* sets, const ArgVarTables* vars,
            const CmdPosition* cmd, bool& doneok, std::string& errmes);

void chai1v(const ChoiceLists& cl, std::string_view vname, char which, char newval, char tmpval, std::int32_t& vnum,
            std::int32_t mmcomp, std::int32_t skcomp, std::int32_t number, std::span<const std::int32_t> comps,
            bool chkbig, char bigval, std::int32_t llinew, std::int32_t& nadd, std::int32_t& notnew, bool& doneok,
            std::string& errmes);

}  // namespace hv
