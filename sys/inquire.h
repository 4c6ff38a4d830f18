// File inquiry reports: whether a file is connected to a unit (with an
// optional stop), the unit's description and file name for error reports,
// and the full name of a file in a message to the terminal, a text file or
// the report file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Is a file connected to the unit; with `erroriffail` and none, a notice
// and a stop ("fatal": user error, anything else: internal error), unless an
// error is pending in `errmes` or the program is stopping.
void hvflatun(std::int32_t thisunit, bool erroriffail, std::string_view typeerroriffail, bool& isfileattached,
              std::string& errmes);
// The unit's description and its file's name, each only when known.
void hvtun(std::int32_t lunit);
// `mes` followed by the full name of the file on `filun`, to the terminal
// (`outun` 0) or as a comment to the text file on `outun`.
void hviefn(std::int32_t outun, std::int32_t filun, std::string_view mes, std::string& errmes);
// `fldesc` = full name of the file on `flunit`, on the report file when one
// is open.
void hvfnrp(std::string_view fldesc, std::int32_t flunit, std::string& errmes);

}  // namespace hv
