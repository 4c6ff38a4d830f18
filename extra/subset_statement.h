// The SUBSET statement of the Command file (`mqsss`): one set declared a
// subset of another, by element names or by element numbers read from a
// Header Array file during the run. The new subset is counted in NUMSS
// only when the statement has no error.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"

namespace hv {

// The new subset's kind and the file and header of its element names.
struct SubsetStatementOut {
  std::int32_t enfn = 0;
  std::string enhd = std::string(4, ' ');
  char sstp = ' ';
};

void mqsss(bool& eof, std::int32_t& tbn, SubsetStatementOut& out, Hvcm& cm, std::int32_t cmdnum,
           std::int32_t cmchen, bool extras, std::string& errmes);

}  // namespace hv
