// The layout of a manual reference (`hvfmtmrtts`): "[See Section <number>
// of the HOLVARD Manual, "<title>".][TopicID:<id>]" in one line, or split
// over two, within a maximum line length and with a left margin per line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv::manref {

inline constexpr std::int32_t defaultminll = 48;  // smallest maximum accepted
inline constexpr std::int32_t defaultmaxll = 79;  // the maximum for a request of 0
inline constexpr std::int32_t lentidm = 30;       // room of the topic id

// Lays out the reference of help id `manrefid` to section `secno` titled
// `longtext`. `reqmaxll` is 0 (for 79) or 48 to 79; the margins are 0 to 21.
// Both lines must hold at least the maximum; they come back blank padded to
// their own size, with their lengths without trailing blanks (at least 1).
// `writetwolines` tells that the second line is used. A bad maximum, a short
// line or a finished line longer than the maximum ends the run.
void hvfmtmrtts(std::string_view manrefid, std::string_view secno, std::string_view longtext,
                std::int32_t reqmaxll, std::int32_t lhmargin1, std::string& manrefmess1,
                std::int32_t& lenmanrefmess1, std::int32_t lhmargin2, std::string& manrefmess2,
                std::int32_t& lenmanrefmess2, bool& writetwolines, std::string_view errmes);

}  // namespace hv::manref
