// The two-character data type codes of Header Array headers: predicates
// for what a code says (characters, integers, double or single reals, set
// and element information, seven or two dimensions, version 3) and the
// description of a code in words. Upper-case codes are version-1 types,
// lower-case ones version-3 forms; "DL" and "DE" are 7-dimensional double
// arrays. Codes are compared with trailing blanks ignored; a code not in
// the list answers false everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

bool datatpischar(std::string_view dtype);
bool datatpisint(std::string_view dtype);
bool datatpisdouble(std::string_view dtype);
bool datatpisrealsingle(std::string_view dtype);
bool datatpisreal(std::string_view dtype);
bool datatphasseteltinfo(std::string_view dtype);
bool datatpis7dim(std::string_view dtype);
bool datatpis2dim(std::string_view dtype);
bool datatpisv3(std::string_view dtype);

// "real (single)", "real (double)", "integer" or "string-valued" into
// `descstring` (which keeps its length) with the length of the words; for
// another code both stay as they were.
void descdatatype(std::string_view dtype, std::string& descstring, std::int32_t& lendescstring);

}  // namespace hv
