// From a variable and its arguments to its component numbers: `clcmpa`
// checks the arguments (sets, subsets or quoted elements, as `clas` reads
// them) against the sets the variable is declared over and lists the
// components they select; `clcma1` carries a position in a subset up its
// chain of subset declarations to the declared set; `hvparg` is the
// position of an element in an array from its index values.
//
// The set, subset and variable tables are passed as views (`ArgSetTables`,
// `ArgVarTables`); spans are 1-based by entry (entry k is element k-1).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Sets, their elements and the subset declarations with their maps.
struct ArgSetTables {
  std::int32_t mmnst = 0, numst = 0;
  std::span<const std::string> stnam;  // 12 characters
  std::span<const std::int32_t> ssz;   // elements of each set
  std::string_view stelst;             // element status of each set
  std::string_view sttp;               // "i" intertemporal
  std::span<const std::int32_t> elad;  // first element of each set in stel
  std::int32_t mmel = 0;
  std::span<const std::string> stel;  // element names, 12 characters
  std::int32_t mmnss = 0, numss = 0;
  std::span<const std::int32_t> ssltsn, ssbgsn;  // small and big set of each declaration
  std::span<const std::int32_t> ssios;           // offset of an intertemporal subset
  std::span<const std::int32_t> ssmpst;          // start of a subset's map in ssmp
  std::int32_t dssmp = 0, nssmp = 0;
  std::span<const std::int32_t> ssmp;
};

// Variables with their argument sets.
struct ArgVarTables {
  std::int32_t numvc = 0;
  std::span<const std::string> vcnam;
  std::span<const std::string> cvclvn;  // levels names, searched with levok
  std::span<const std::int32_t> vcnind;
  std::int32_t dvcstn = 0;
  std::span<const std::int32_t> vcstn;  // argument sets, variable after variable
};

// Position of the element with index values args(1..narg) in an array of
// sizes argsz(1..narg): `fastin` "f" first index fastest, "l" last.
void hvparg(std::string_view fastin, std::int32_t mmarg, std::int32_t narg, std::span<const std::int32_t> argsz,
            std::span<const std::int32_t> args, std::int32_t& position, std::string& errmes);

// Position `indval` of argument `indno`'s set carried to the declared set:
// the chain of argument k is ssmaps(smapsk(k)+1 .. smapsk(k+1)), the last
// argument's ending at `nsmap`. `xarg` holds element arguments' positions.
void clcma1(std::int32_t indval, std::int32_t indno, const ArgSetTables& st, std::int32_t narg,
            std::span<const std::int32_t> arg, std::span<const std::int32_t> xarg,
            std::span<const std::int32_t> smapsk, std::int32_t nsmap, std::span<const std::int32_t> ssmaps,
            std::int32_t& xelt, std::string& errmes);

// The components of variable `vname` that the arguments select, into
// comps(skcomp+1 .. skcomp+ncmp). `argok` false after a reported fault in
// recovery mode (outside it the run stops); `isinc` when they increase.
void clcmpa(std::string_view vname, std::int32_t mmarg, std::int32_t narg, std::span<const std::int32_t> arg,
            std::span<const std::string> arge, const ArgSetTables& st, const ArgVarTables& vt, std::int32_t mmcomp,
            std::string_view dname, std::int32_t skcomp, std::span<std::int32_t> comps, std::int32_t& ncmp,
            bool levok, bool& argok, bool& isinc, std::string& errmes);

}  // namespace hv
