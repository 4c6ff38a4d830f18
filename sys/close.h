// Closing, rewinding and positioning: close with "keep" or "delete" and
// retries (`clfile`), the close of sequential files that also drops the
// Header Array index (`clseq`), positioning at the end (`endseq`), rewind,
// backspace and end-of-file record. Closing never gives the unit back to the
// registry. With an error pending in `errmes` (it begins with "E") the
// closers work quietly and never stop the run again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void clfile(std::int32_t unit, std::string_view status, std::string& errmes);
void clseq(std::int32_t unit, std::string_view status, std::string& errmes);
// ftype: "header", "formatted" or "unformatted".
void endseq(std::int32_t unit, std::string_view ftype, bool& endok, std::string& errmes);
void hvrew(std::int32_t un, std::string& errmes);
void hvbsp(std::int32_t un, std::int32_t ntimes, std::string& errmes);
void hvwndf(std::int32_t un, std::string& errmes);
void hvefer(std::int32_t un, std::int32_t ios, std::string& errmes);

}  // namespace hv
