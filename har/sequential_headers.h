// Header search and sizes on data files, above all on the older sequential
// ("4b") files, which have no header index: there a header is a record
// holding its 4-character name, followed directly by its data records,
// each beginning with blanks.
//
// `psfils` searches a unit for a record that begins with a name, from the
// current position to the end and then once from the start; `posfil` does
// the same and stops the run when the name is not there. `rhmd1v2` reads a
// header's number of values from its first data record and either passes
// over the header's data records or stays at the first one; `rhmd1` is its
// passing form. `rhmdv2` finds a header on an "ha" or "4b" file and gives
// its number of values; `rhmd1h` first reads the file's style from XXWT.
//
// The search reads only the first characters of each record and passes
// over the rest by its length words. Units may be sequential or stream;
// stream positions are 8-byte, so files beyond 2 GiB are searched whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Found (`succes`): the unit stands just after the record that begins with
// `chars` (trailing blanks ignored); not found: rewound. `tempch`, of the
// same length as `chars`, receives each record's first characters.
void psfils(std::int32_t unit, std::string_view chars, std::string& tempch, bool& succes, std::string& errmes);
// As `psfils`; a name not found stops the run.
void posfil(std::int32_t unit, std::string_view chars, std::string& tempch, std::string& errmes);

// Reads the first data record at the current position: records left and
// the number of values `ndata`, after a 4-character fill when `isblnk`.
// `noskip`: the unit stays at the start of that record; otherwise it is
// left after the header's last data record.
void rhmd1v2(std::int32_t unit, bool isblnk, bool noskip, std::int32_t& ndata, std::string& errmes);
void rhmd1(std::int32_t unit, bool isblnk, std::int32_t& ndata, std::string& errmes);

// `found` and the number of values (-1 when not found) of `header` on a
// file of style `readstyle` ("ha" or "4b"); a missing header stops the run
// when `headermustexist`, as a data error naming the file.
void rhmdv2(std::int32_t thisunit, std::string_view readstyle, std::string_view header, bool headermustexist,
            bool& found, std::int32_t& ndata, std::string& errmes);
// The number of values of `header`, which must exist, on a file of either
// style (read from XXWT; the unit is rewound first).
void rhmd1h(std::int32_t unit, std::string_view header, std::int32_t& ndata, std::string& errmes);

}  // namespace hv
