// The reserved headers that describe a data file rather than model data:
// XXWT (`hvflwt`), XXNB (`hvflnb`), XXPR (`hvwpri`) and XXHS (`wrhist`),
// their long names and values.
//
// XXWT says how a data file is written: "ha"
// (Header Array file) or "4b" (older sequential file). "rd" decides the
// style of an open binary file from its first six header names and leaves
// the unit rewound; it reads XXWT stored in the version-1 or version-3
// layout or in the older layout of a "4b" file. "wr" writes XXWT in the
// style it names, on a Header Array file always in the version-1 layout.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace hv {

struct HvflwtHooks {
  // The character put that writes XXWT on a Header Array file and enters it
  // in the file's header index; empty: `putcv` itself.
  std::function<void(std::int32_t unit, std::string_view header, std::string_view value, std::string_view lname,
                     std::string& errmes)>
      putcv;
};
HvflwtHooks& hvflwt_hooks();

inline constexpr std::string_view kXxwtLongName = "How this file is written - ha or 4b";
inline constexpr std::string_view kXxnbLongName = "How many blanks before each non-header record on this file";
inline constexpr std::string_view kXxprLongName = "Program and HOLVARD Release version integers";
inline constexpr std::string_view kXxhsLongName = "HISTORY OF THIS HEADER ARRAY FILE";
inline constexpr std::size_t kHistoryLineLength = 60;

// `thisfilewritetype` is a field of (at least) 2 characters.
void hvflwt(std::string_view action, std::int32_t thisunit, std::string& thisfilewritetype, std::string& errmes);

// XXNB, the number of blanks before each non-header record: "wr" writes
// `numberofblanks`; "rd" reads it, 4 when the file has no XXNB.
void hvflnb(std::string_view action, std::int32_t thisunit, std::int32_t& numberofblanks, std::string& errmes);
// XXPR: the program version integer and the release version integer.
void hvwpri(std::int32_t thisunit, std::string& errmes);
// XXHS: the first `nhist` history lines of `hist` (array of `mmhist`
// strings, each exactly 60 characters).
void wrhist(std::int32_t unit, std::int32_t mmhist, std::span<const std::string> hist, std::int32_t nhist,
            std::string& errmes);

}  // namespace hv
