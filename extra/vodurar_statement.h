// The VODURAR statement of the Command file (`mqsps`): "xvodurar (begin) ;"
// opens the post-simulation part of the run and "xvodurar (end) ;" closes
// it, by switching the VoduRar mark `mqsdec().dfvodurar` that every later
// statement, set and subset gets. BEGIN inside the part and END outside it
// change nothing. Any error ends the statement; the mark changes as soon as
// its word is read.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"

namespace hv {

// `eof`: the statement ended before its ";".
void mqsps(bool& eof, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras, std::string& errmes);

}  // namespace hv
