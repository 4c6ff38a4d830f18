// Binary files written by other compilers: the two record framings of
// unformatted sequential files (the compact-marker framing, with a lead byte
// 253 and 1- to 4-byte markers, and this build's four-byte-marker framing),
// the test of a file's framing, the record-by-record copy from one framing
// into the other (`hvtclf`), and the converted copy in the TEMP folder that
// the opener reads instead of a file in the foreign framing (`hvlahcvb`,
// `hvcvbf`), with the opener's test (`hvlahtbf`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

inline constexpr unsigned char kCompactLeadByte = 253;
// Largest value of a compact marker (30 bits).
inline constexpr std::uint32_t kCompactMaxMarker = (1u << 30) - 1;
// The opener's code for a compact-marker file that must be converted first.
inline constexpr std::int32_t kOmessCompactFile = 22;

// Number of extension bytes of a compact marker holding `v`.
int compact_extra_bytes(std::uint32_t v);
// The bytes of a compact marker: leading (head, e1..ek) or trailing
// (ek..e1, head).
std::string compact_marker(std::uint32_t v, bool leading);

// Tests, checks or converts the file `rdflnm`. Read codes: "laq" (test) and
// "lah" (read) the compact-marker framing, "fuq" and "fuj" the
// four-byte-marker framing. Write codes: "lah", "fuj", or blank (nothing).
void hvtclf(std::string_view rdfltp, std::string_view rdflnm, std::string_view wrfltp, std::string_view wrflnm,
            bool silent, bool& doneok, bool& result, std::string& errmes);
// Reads one compact-marker leading marker from the stream unit: its value,
// its number of extension bytes, and eof = 1 at the end of the file.
void get_rl(std::int32_t rdun, bool silent, std::int32_t& rlen, std::int32_t& rl_size, std::int32_t& eof,
            std::string& errmes);
// Writes one compact marker: action "s" leading, "e" trailing; `nextra` its
// number of extension bytes.
void wr_lse(std::int32_t wrun, std::string_view action, std::int32_t rlen, std::int32_t& nextra,
            std::string& errmes);
// Converts a file in the foreign framing into a copy in the TEMP folder:
// `isconv` and the copy's name in `convnm` (an empty field takes 512
// characters); a file not in the foreign framing is left as it is.
void hvlahcvb(std::string_view filnam, bool echcon, bool& isconv, std::string& convnm, std::string& errmes);
// `hvlahcvb` when the run converts such files (run-control position 12).
void hvcvbf(std::string_view filnam, bool& isconv, std::string& convnm, std::string& errmes);
// When the run tests binary files (position 10): `omess` = 22 for a file in
// the compact-marker framing.
void hvlahtbf(std::string_view filnam, std::int32_t& omess, std::string& errmes);

}  // namespace hv
