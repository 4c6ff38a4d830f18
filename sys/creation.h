// Creation records and release identification: the record that every new
// file carries (program, release, time and date; on Header Array files also
// the compiler), written by `wrcref` and read and echoed by `rcrepw`; the
// time-and-date stamps (`wrtmdt`, `rdtmdt`); the release text (`relinf`);
// the release lines of the start banner (`echprv`); and the compiler codes
// (`hvscmp`, `hvccmp`, `hvccver`).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

inline constexpr std::int32_t kReleaseNumber = 120000;
inline constexpr std::string_view kReleaseDate = " September 2018";
inline constexpr std::string_view kCompilerName = "GF64";
inline constexpr std::string_view kCompilerCode = "G6";
inline constexpr std::string_view kCompilerVersion = " version 6.4.0 64 bit";
inline constexpr std::size_t kCreationElementLength = 70;

// The Header Array services the records use. They are reached through the
// module's record so that the data-file interface plugs its routines in.
struct CreationState {
  // Writes the strings (each already `chl` characters) as the
  // character-string header `header` with the long name `lname`.
  std::function<void(std::int32_t unitnr, std::string_view header, const std::vector<std::string>& strings,
                     std::int32_t chl, std::string_view lname, std::string& errmes)>
      putcv;
  // Reads `specns` strings of `spchl` characters of header `header` into
  // `strings` and its long name into `lname`.
  std::function<void(std::int32_t unit, std::string_view header, std::vector<std::string>& strings,
                     std::int32_t specns, std::int32_t spchl, std::string& lname, std::string& errmes)>
      getcvc;
  // Is the header on the Header Array file open on the unit.
  std::function<bool(std::int32_t unitnr, std::string_view header)> file_has_header;
};

CreationState& creation_state();

// Writes the creation record of kind `ftype` ("header", "formatted",
// "unformatted", "print") at the current position of the new file.
void wrcref(std::int32_t unit, std::string_view prognv, std::string_view ftype, std::string& errmes);
// Reads the creation record of the file on `inun`; prints it in mode "u" on
// `outun` when `write`. A binary or text file is left just after its record,
// or rewound when it has none.
void rcrepw(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun, std::string& errmes);
// Writes a time-and-date stamp (40 characters) under a 4-character header:
// "unformatted" a Header Array file, "formatted" a text file.
void wrtmdt(std::int32_t outun, std::string_view filtyp, std::string_view tmdate, std::string_view header,
            std::string_view lname, std::string& errmes);
// Reads a stamp; `found` tells whether it was there; `tmdate` (40
// characters) "??" and `lname` "?" when not.
void rdtmdt(std::int32_t rdunit, std::string_view filtyp, std::string_view header, bool& found, std::string& tmdate,
            std::string& lname, std::string& errmes);
// The release text into `releas` (an empty field takes its full length), and
// the release number into run-control integer 14.
void relinf(std::string& releas, std::string& errmes);
// The release text of this build.
std::string release_text();
// The release lines of the start banner.
void echprv(std::string_view prognv, std::string& errmes);
// Stores this program's compiler code at positions 27-28 of the switches.
void hvscmp(std::string& errmes);
// The six-character compiler name for the stored code (cut to a shorter
// field; a field under 6 characters stops the run).
void hvccmp(std::string& cmpile, std::string& errmes);
// The compiler version text, blank-padded or cut to the field.
void hvccver(std::string& compilerversionstring, std::string& errmes);

}  // namespace hv
