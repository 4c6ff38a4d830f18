// The TRANSFER statement of the Command file (`mqstr`): "xtransfer" copies
// one header, all unread headers (" % r") or all unwritten headers (" % w")
// of an old Header Array file to a new file or to the updated version of
// the source. It fills entry NUMTR+1 of the transfer table (the table must
// have room for it) and counts it only when the statement is correct.
//
// `mqswtr` is the clash check for putting a header on a file, shared with
// the WRITE statements: a header that an earlier WRITE, READ (for the
// updated version) or TRANSFER already puts on the same file is a semantic
// error at `sttok`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cmf/hvcm.h"

namespace hv {

// `eof`: the statement ended before its ";"; `tbn`: the new entry's number
// (else 0).
void mqstr(bool& eof, std::int32_t& tbn, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras,
           std::string& errmes);

// Header `wrhead` (4 characters) to file `wrflno`; `wrfltp` 'w' for the
// file itself, 'u' for its updated version. For " % r" and " % w" the
// transfer being checked is entry NUMTR+1. `notok` comes back true when a
// clash was reported.
void mqswtr(std::int32_t wrflno, std::string_view wrhead, char wrfltp, std::int32_t sttok, Hvcm& cm,
            std::int32_t cmdnum, bool extras, bool& notok, std::string& errmes);

}  // namespace hv
