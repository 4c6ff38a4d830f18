// Additions to the model tables while statements are parsed (module
// `table`): intersection sets of two sets, free system set names, needed
// set mappings, and the code names of coefficients and variables in
// generated code.
//
// An intersection of sets a and b is a set of the system's naming
// ("S" a "INTS" b, or a free "SYS" name when that is taken) whose stored
// expression is a, intersection, b, with two new subsets that put it in a
// and in b; `mqfindsetint` finds one made for the same two sets in the same
// order. `mqaddmf` records once that a mapping from one set to another is
// needed and by whom (model/mapping_tables.h gives the codes). `mqcdcuvn`
// gives "C" / "U" / "V" and the object number in five digits, with "DBL"
// after it when `doubleprechere` (model/symbol_entries.h) is on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The first of "SYS1", "SYS2", ... that none of stnam(1 .. numst) holds,
// compared ignoring case.
void mqfindsyssetname(std::int32_t mmnst, std::int32_t numst, std::span<const std::string> stnam,
                      std::string& newsetname, std::string& errmes);

// "S" a "INTS" b, cut to 12 characters: the name an intersection of sets a
// and b is given unless another set holds it.
std::string intersection_set_name(std::int32_t setno1, std::int32_t setno2);

void mqfindsetint(std::int32_t setno1, std::int32_t setno2, bool& found, std::int32_t& setnofound,
                  std::string& errmes);

// The new set is number NUMST on return, its subsets NUMSS - 1 and NUMSS.
void mqaddsetint(std::int32_t setno1, std::int32_t setno2, std::string& errmes);

void mqaddmf(std::string_view neededfor, std::int32_t domsetno, std::int32_t codomsetno, std::string& errmes);

// `csvctp` "cs" (coefficient), "uc" (update copy) or "vc" (variable).
void mqcdcuvn(std::string_view csvctp, std::int32_t csvcno, std::string& outputstring,
              std::int32_t& lenoutputstring, std::string& errmes);

}  // namespace hv
