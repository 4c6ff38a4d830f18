// The accuracy summaries of a simulation (`hvwiacs`): the text lines that
// say how accurate the variables' results and the updated data are (kept in
// `hvaccsum`, model/result_stores.h), cleared at the start of a run and
// written to a Header Array file as the headers "ACSV" and "ACSD", or
// copied from one such file to another. The header echo is off while it
// works.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `action`: "i" clear the summaries, "w" write them to the file on
// `writeun`, "rw" copy them from the file on `readun` to it. A summary
// with no line in use writes no header; its strings are as long as its
// longest line without trailing blanks.
void hvwiacs(std::string_view action, std::int32_t writeun, std::int32_t readun, std::string& errmes);

}  // namespace hv
