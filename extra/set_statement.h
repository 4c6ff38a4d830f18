// The SET statement of the Command file (`mqsst`). Not built yet: the
// routine stops as an internal error naming itself.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"

namespace hv {

// What a SET statement gives besides the set table entry: the size
// coefficient, the start and end coefficients and integers and the time
// unit of an intertemporal set, the element file and header, the size
// mark, and for the subsets it implies their kind, header and file.
struct SetStatementOut {
  std::int32_t szcn = 0, iscn = 0, iecn = 0, isin = 0, iein = 0;
  std::string istm = std::string(6, ' ');
  std::int32_t elfn = 0;
  std::string elhd = std::string(4, ' ');
  char szst = ' ';
  char stp = ' ';
  std::string enhd = std::string(4, ' ');
  std::int32_t enfn = 0;
};

// `fast_stacks`: the set-expression stacks may grow fast.
void mqsst(bool& eof, std::int32_t& tbn, SetStatementOut& out, bool fast_stacks, Hvcm& cm, std::int32_t cmdnum,
           std::int32_t cmchen, bool extras, std::string& errmes);

}  // namespace hv
