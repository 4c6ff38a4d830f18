// The SET statement of the Command file (`mqsst`): the statement head
// (qualifier, name, label), its size, its element list (names, numbered
// ranges, elements read from a file, intertemporal elements), the forms
// after "=" (set expressions, products, ranked sets, copies) and its
// completion. The new set takes slot NUMST+1 of the set tables and is
// counted only when the statement has no error; its element names go to
// the element scratch file from record TPSTEL+1.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"

namespace hv {

// What a SET statement gives besides the set table entry: the size
// coefficient, the start and end coefficients and integers and the stem
// of an intertemporal set (or the marks and set numbers of the "=" forms),
// the element file and header, the size status, and for the subsets it
// implies their kind, header and file.
struct SetStatementOut {
  std::int32_t szcn = 0, iscn = -1, iecn = -1, isin = 0, iein = 0;
  std::string istm = std::string(6, ' ');
  std::int32_t elfn = 0;
  std::string elhd = std::string(4, ' ');
  char szst = 'u';
  char stp = ' ';
  std::string enhd = std::string(4, ' ');
  std::int32_t enfn = 0;
  char stcui = ' ';
  std::int32_t tbn2 = 0;
  bool setcnd = false;
};

// `fast_stacks`: the set-expression arrays grow at twice the need.
void mqsst(bool& eof, std::int32_t& tbn, SetStatementOut& out, bool fast_stacks, Hvcm& cm, std::int32_t cmdnum,
           std::int32_t cmchen, bool extras, std::string& errmes);

}  // namespace hv
