// Program and model identification. `mgipnv` builds the short, informative
// identification that the run's files record: the program's identification
// without its "(a MERQO-generated program)" phrase (`abtpnv`), followed by
// the short names of the model file and the STI file from which the model
// compiler generated the program (Auxiliary Table header "TSFN"), cut to
// fit 70 characters. `ssmnth` recognises a month name; `mgmels` settles
// the element-list status of every set once the sets are loaded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// `caller` "mg" (a generated program) or "dx" (the interpreter). Sets
// `kdlfilename` and `merqostifilename` of `mgbas1` and prints the two
// file lines; `informativeprognv` gets the result (70 characters).
void mgipnv(std::string_view caller, std::string_view prognv, std::int32_t axtun, std::string& informativeprognv,
            std::string& errmes);
void abtpnv(std::string_view caller, std::string_view prognv, std::string& abbreviatedprognv, std::string& errmes);
// `abbrev` (3 characters) becomes "Jan" to "Dec" on a match, else the
// first three characters of `month`.
void ssmnth(std::string_view month, bool& found, std::string& abbrev, std::string& errmes);
// Every status of the first `numst` sets other than "u" becomes "k".
void mgmels(std::int32_t mmnst, std::int32_t numst, std::span<char> stelst, std::string& errmes);

}  // namespace hv
