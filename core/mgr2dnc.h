// `mgr2dnc`: one real written into a text field by a numeric edit form (E,
// F, D, G, EN or ES, field width, decimals and, for the exponent forms, an
// exponent width), left-adjusted, with the length of what was written. The
// memory reports use it for their megabyte figures ("F" 10.2, or "F" 10.1
// from 10000 on).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Writes `inreal` into `charstring` (a field; its size is its length) with
// the edit descriptor `formattype` w.d, followed by "E" e when `nexponent`
// is above 0 and the form has an exponent. The result is left-adjusted and
// blank-filled; `lencharstring` is its trimmed length, at least 1. A field
// shorter than the width, decimals and exponent that leave no room, an
// unknown form or a result longer than the width stop the run.
void mgr2dnc(double inreal, std::string_view formattype, std::int32_t nfieldwidth, std::int32_t ndecimal,
             std::int32_t nexponent, std::string& charstring, std::int32_t& lencharstring, std::string& errmes);

// The memory reports' figure: "F" 10.2 below 10000, "F" 10.1 from 10000 on,
// trimmed.
std::string megabyte_figure(float value, std::string& errmes);
// The same figure always with one decimal ("F" 10.1), trimmed.
std::string megabyte_figure1(float value, std::string& errmes);

}  // namespace hv
