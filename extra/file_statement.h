// The FILE statement of the Command file (`mqsfl`): "xfile" declares a
// further logical file of the run, with its origin (OLD, NEW), form
// (HEADER, TEXT, GAMS), for a new text file its output order and
// spreadsheet separator, an actual file name and an information label.
// It fills entry NUMFL+1 of the file table and counts it only when the
// whole statement is correct; the table must have room for that entry.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"

namespace hv {

// `eof`: the statement ended before its ";"; `tbn`: the new file's number
// (else 0); `fllab` (80 characters): the information text.
void mqsfl(bool& eof, std::int32_t& tbn, std::string& fllab, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen,
           bool extras, std::string& errmes);

}  // namespace hv
