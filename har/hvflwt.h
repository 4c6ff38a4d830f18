// The reserved header XXWT, which says how a data file is written: "ha"
// (Header Array file) or "4b" (older sequential file). "rd" decides the
// style of an open binary file from its first six header names and leaves
// the unit rewound; it reads XXWT stored in the version-1 or version-3
// layout or in the older layout of a "4b" file. "wr" writes XXWT in the
// style it names, on a Header Array file always in the version-1 layout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hv {

struct HvflwtHooks {
  // The character put of the data-file interface (`putcv`), which writes
  // XXWT on a Header Array file and enters it in the file's header index.
  std::function<void(std::int32_t unit, std::string_view header, std::string_view value, std::string_view lname,
                     std::string& errmes)>
      putcv;
};
HvflwtHooks& hvflwt_hooks();

inline constexpr std::string_view kXxwtLongName = "How this file is written - ha or 4b";

// `thisfilewritetype` is a field of (at least) 2 characters.
void hvflwt(std::string_view action, std::int32_t thisunit, std::string& thisfilewritetype, std::string& errmes);

}  // namespace hv
